// The release profiles: each release's classes, spellings and alternative selectors, held against
// what the plug-in's hooks expect of the releases.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/classes/HostProfile.h"

using host::hostProfile;
using host::HostProfile;

namespace {

bool has(const HostProfile& profile, const char* name) {
  return profile.classNamed(name);
}

std::string baseOf(const HostProfile& profile, const char* name) {
  const host::HostClass* cls = profile.classNamed(name);
  return cls ? cls->base : "(missing)";
}

struct ReleaseRow {
  int minor;
  const char* viewer;      // the message viewer's header class, or null
  const char* list;        // the message list's row class
  const char* editor;      // the compose editor class, or null on 10.11
  const char* editorBase;  // its base among the host's classes, empty for none
  const char* failedDeliveryClass;
  const char* failedDeliverySelector;
};

const char* storeAndError = "handleFailedDeliveryOfMessage:store:error:";
const char* error = "handleFailedDeliveryOfMessage:error:";

}  // namespace

TEST(HostProfile, EveryReleaseFrom5To13HasAProfileAnsweringItsMinorNumber) {
  for (int minor = host::oldestRelease; minor <= host::newestRelease; ++minor) {
    ASSERT_TRUE(hostProfile(minor)) << minor;
    EXPECT_EQ(hostProfile(minor)->minor, minor);
  }
  EXPECT_FALSE(hostProfile(4));
  EXPECT_FALSE(hostProfile(14));
}

// The viewer, list and compose classes of each release, and where its failed-delivery handler
// lives: what the plug-in's hook table is written against.
TEST(HostProfile, EachReleaseHasTheListViewerAndComposeClassesTheHooksExpect) {
  const ReleaseRow rows[] = {
      {5, "MessageHeaderView", "RichTableCellView", "MailDocumentEditor", "", "MailDocumentEditor",
       storeAndError},
      {6, "MessageHeaderView", "RichTableCellView", "MailDocumentEditor", "", "MailDocumentEditor",
       storeAndError},
      {7, "MessageHeaderView", "RichTableCellView", "MailDocumentEditor", "DocumentEditor",
       "MailDocumentEditor", storeAndError},
      {8, "MessageHeaderView", "RichTableCellView", "MailDocumentEditor", "", "MailDocumentEditor",
       storeAndError},
      {9, "HeaderViewController", "RichTableCellView", "DocumentEditor", "", "DocumentEditor",
       error},
      {10, nullptr, "MessageListObjectProxy", "DocumentEditor", "", "DocumentEditor", error},
      {11, nullptr, "MessageListObjectProxy", nullptr, "", "DeliveryQueue", error},
      {12, nullptr, "MessageListObjectProxy", "DocumentEditor", "", "DocumentEditor", error},
      {13, nullptr, "MessageListObjectProxy", "DocumentEditor", "", "DocumentEditor", error},
  };
  for (const ReleaseRow& row : rows) {
    SCOPED_TRACE("10." + std::to_string(row.minor));
    const HostProfile& profile = *hostProfile(row.minor);
    for (const char* viewer : {"MessageHeaderView", "HeaderViewController"}) {
      EXPECT_EQ(has(profile, viewer), row.viewer && std::string(row.viewer) == viewer) << viewer;
    }
    for (const char* list : {"RichTableCellView", "MessageListObjectProxy"}) {
      EXPECT_EQ(has(profile, list), std::string(row.list) == list) << list;
    }
    if (row.editor) {
      EXPECT_EQ(baseOf(profile, row.editor), row.editorBase);
      EXPECT_FALSE(has(profile, "ComposeViewController"));
    } else {
      EXPECT_FALSE(has(profile, "MailDocumentEditor"));
      EXPECT_FALSE(has(profile, "DocumentEditor"));
      for (const char* cls :
           {"ComposeViewController", "ComposeWindowController", "ComposeManager"}) {
        EXPECT_TRUE(has(profile, cls)) << cls;
      }
    }
    EXPECT_TRUE(has(profile, row.failedDeliveryClass));
    EXPECT_TRUE(profile.hasSelector(row.failedDeliveryClass, row.failedDeliverySelector));
  }
}

TEST(HostProfile, EveryReleaseHasExactlyOneOutgoingMessageBuilder) {
  const char* builders[] = {
      "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
      "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:"};
  for (int minor = host::oldestRelease; minor <= host::newestRelease; ++minor) {
    const HostProfile& profile = *hostProfile(minor);
    int found = 0;
    for (const char* builder : builders) found += profile.hasSelector("ComposeBackEnd", builder);
    EXPECT_EQ(found, 1) << "10." << minor;
  }
}

// Every rule of the plug-in's class lookup meets a real release: a class only with "MF", one
// only with "MC", and one both plain and with "MF" (where the plain one must win).
TEST(HostProfile, TheReleasesSpellClassesInEveryWayTheLookupHandles) {
  bool onlyMF = false, onlyMC = false, plainAndMF = false;
  for (int minor = host::oldestRelease; minor <= host::newestRelease; ++minor) {
    for (const host::HostClass& cls : hostProfile(minor)->classes) {
      std::set<std::string> names(cls.spelled.begin(), cls.spelled.end());
      bool plain = names.count(cls.name), mf = names.count("MF" + cls.name),
           mc = names.count("MC" + cls.name);
      onlyMF |= mf && !plain && !mc;
      onlyMC |= mc && !plain && !mf;
      plainAndMF |= plain && mf;
    }
  }
  EXPECT_TRUE(onlyMF);
  EXPECT_TRUE(onlyMC);
  EXPECT_TRUE(plainAndMF);
}

// The rows never give a release the same class twice, and a base is always there to derive from.
TEST(HostProfile, AReleaseHasEachClassOnceAndTheBasesItsClassesNeed) {
  for (int minor = host::oldestRelease; minor <= host::newestRelease; ++minor) {
    SCOPED_TRACE("10." + std::to_string(minor));
    const HostProfile& profile = *hostProfile(minor);
    std::set<std::string> seen;
    for (const host::HostClass& cls : profile.classes) {
      EXPECT_TRUE(seen.insert(cls.name).second) << cls.name;
      EXPECT_FALSE(cls.spelled.empty()) << cls.name;
      if (!cls.base.empty()) {
        EXPECT_TRUE(profile.classNamed(cls.base)) << cls.base;
      }
    }
  }
}

// What a class definition lists, a release keeps only when it has it: an alternative selector of
// other releases is left out, as is a method that a variant of the release lacks.
TEST(HostProfile, AReleaseProvidesItsOwnAlternativesAndNothingAVariantLacks) {
  const char* newer = "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
  const HostProfile& release9 = *hostProfile(9);
  const HostProfile& release10 = *hostProfile(10);
  EXPECT_FALSE(release9.provides({"ComposeBackEnd", newer, false}));
  EXPECT_TRUE(release10.provides({"ComposeBackEnd", newer, false}));
  // An alternative on the class side is not one on the instance side.
  EXPECT_TRUE(
      hostProfile(11)->provides({"DeliveryQueue", "handleFailedDeliveryOfMessage:error:", true}));
  EXPECT_FALSE(release10.provides({"DeliveryQueue", "handleFailedDeliveryOfMessage:error:", true}));
  EXPECT_TRUE(release10.provides({"MailApp", "validateMenuItem:", false}));

  HostProfile variant = release10.withoutMethod({"MailApp", "validateMenuItem:", false});
  EXPECT_FALSE(variant.provides({"MailApp", "validateMenuItem:", false}));
  EXPECT_TRUE(variant.provides({"MailApp", "validateMenuItem:", true}));

  // Without a base class, what derived from it stands on the root.
  HostProfile withoutBase = hostProfile(7)->withoutClass("DocumentEditor");
  EXPECT_FALSE(withoutBase.classNamed("DocumentEditor"));
  ASSERT_TRUE(withoutBase.classNamed("MailDocumentEditor"));
  EXPECT_EQ(withoutBase.classNamed("MailDocumentEditor")->base, "");
}
