/*
 * Turns a table of classes and a table of alternative selectors into one profile per release. The
 * first call of hostProfile builds the profiles together, makeProfile copying into each the rows
 * whose range covers its minor number, and callers share them by pointer. The withoutClass and
 * withoutMethod variants are changed copies, so the shared profiles stay as the tables made them.
 * As the host registers its classes, provides decides which methods a class keeps.
 */
#include "host/classes/HostProfile.h"

#include <array>

namespace host {
namespace {

// Rows written with `all` or `from` end at newestRelease, so raising that constant extends them to
// the new release, while `upTo`, `only` and `between` rows keep their end.
constexpr Releases all{oldestRelease, newestRelease};
constexpr Releases upTo(int last) {
  return {oldestRelease, last};
}
constexpr Releases from(int first) {
  return {first, newestRelease};
}
constexpr Releases only(int release) {
  return {release, release};
}
constexpr Releases between(int first, int last) {
  return {first, last};
}

// Mail's own classes are plain; the framework classes moved from the mail framework ("MF") to
// the mail core ("MC") over the releases, and 10.10 to 10.13 keep a plain mailbox class beside
// the framework's.
// clang-format off
const std::vector<ClassRow> classRows = {
    // class                              releases         spellings            base
    {"MVMailBundle",                      all,             plain,               nullptr},
    {"MailApp",                           all,             plain,               nullptr},
    {"DeliveryQueue",                     all,             plain,               nullptr},
    {"ComposeBackEnd",                    all,             plain,               nullptr},
    {"MailboxesOutlineViewStateStorage",  all,             plain,               nullptr},
    {"MailAccount",                       upTo(8),         plain,               nullptr},
    {"MailAccount",                       from(9),         mfPrefix,            nullptr},
    {"Message",                           upTo(8),         plain,               nullptr},
    {"Message",                           from(9),         mcPrefix,            nullptr},
    {"MessageHeaders",                    upTo(8),         mfPrefix,            nullptr},
    {"MessageHeaders",                    from(9),         mcPrefix,            nullptr},
    {"MutableMessageHeaders",             upTo(8),         mfPrefix,            "MessageHeaders"},
    {"MutableMessageHeaders",             from(9),         mcPrefix,            "MessageHeaders"},
    {"Mailbox",                           upTo(9),         mfPrefix,            nullptr},
    {"Mailbox",                           from(10),        plain | mfPrefix,    nullptr},
    // compose windows
    {"DocumentEditor",                    only(7),         plain,               nullptr},
    {"MailDocumentEditor",                only(7),         plain,               "DocumentEditor"},
    {"MailDocumentEditor",                upTo(6),         plain,               nullptr},
    {"MailDocumentEditor",                only(8),         plain,               nullptr},
    {"DocumentEditor",                    between(9, 10),  plain,               nullptr},
    {"DocumentEditor",                    from(12),        plain,               nullptr},
    {"NoteDocumentEditor",                between(9, 10),  plain,               "DocumentEditor"},
    {"NoteDocumentEditor",                from(12),        plain,               "DocumentEditor"},
    {"ComposeViewController",             only(11),        plain,               nullptr},
    {"ComposeWindowController",           only(11),        plain,               nullptr},
    {"ComposeManager",                    only(11),        plain,               nullptr},
    {"BorderlessToolbarItem",             all,             plain,               nullptr},
    // message list and viewer
    {"RichTableCellView",                 upTo(9),         plain,               nullptr},
    {"MessageListObjectProxy",            from(10),        plain,               nullptr},
    {"MessageHeaderView",                 upTo(8),         plain,               nullptr},
    {"HeaderViewController",              only(9),         plain,               nullptr},
};

// A row makes its selector an alternative one on every release: provides refuses it wherever no
// row of it covers the release. A selector without a row counts as present everywhere. One with a
// gap needs a row for each stretch, as DocumentEditor's handler has.
const std::vector<SelectorRow> selectorRows = {
    // the outgoing-message builder of the compose back end
    {"ComposeBackEnd", "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:", false, upTo(9)},
    {"ComposeBackEnd", "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:", false, from(10)},
    // the failed-delivery handler: on the compose editor, or on the queue itself on 10.11
    {"MailDocumentEditor", "handleFailedDeliveryOfMessage:store:error:", true, upTo(8)},
    {"DocumentEditor", "handleFailedDeliveryOfMessage:error:", true, between(9, 10)},
    {"DocumentEditor", "handleFailedDeliveryOfMessage:error:", true, from(12)},
    {"DeliveryQueue", "handleFailedDeliveryOfMessage:error:", true, only(11)},
};
// clang-format on

HostProfile makeProfile(int minor) {
  HostProfile profile{minor, {}, {}, {}};
  for (const ClassRow& row : classRows) {
    if (!row.releases.contains(minor)) continue;
    // An empty base stands for the root class. A named base needs its row above this one, because
    // classes are registered in this order and a base not yet registered would be looked up as
    // null.
    HostClass cls{row.name, {}, row.base ? row.base : ""};
    // Plain goes first because hostClass answers the first spelling registered: on 10.10 Mailbox
    // is registered as Mailbox and then MFMailbox, and a lookup gives the former.
    for (Spelling spelling : {plain, mfPrefix, mcPrefix})
      if (row.spellings & spelling) cls.spelled.push_back(spelledName(row.name, spelling));
    profile.classes.push_back(std::move(cls));
  }
  for (const SelectorRow& row : selectorRows)
    if (row.releases.contains(minor)) profile.selectors.push_back(row);
  return profile;
}

}  // namespace

// The pointer leads into this profile's own vector and lasts no longer than that does.
const HostClass* HostProfile::classNamed(const std::string& plainName) const {
  for (const HostClass& cls : classes)
    if (cls.name == plainName) return &cls;
  return nullptr;
}

// Neither the class side nor `missing` plays a part here, so a withoutMethod variant answers as
// the full release does.
bool HostProfile::hasSelector(const std::string& className, const std::string& selector) const {
  for (const SelectorRow& row : selectors)
    if (className == row.className && selector == row.selector) return true;
  return false;
}

bool HostProfile::provides(const HostMethod& method) const {
  // A method in `missing` is gone whatever the table says. The class side is compared too, so an
  // entry for an instance method does not hide a class method of the same name.
  for (const HostMethod& gone : missing)
    if (gone == method) return false;
  bool alternative = false;
  // This searches the whole table, not the profile's own `selectors`, since only the rows of other
  // releases show that a selector is an alternative one. For DocumentEditor's handler on 10.12 the
  // first row ends at 10 and the second says yes; on 10.11 both fail, so the answer is no.
  for (const SelectorRow& row : selectorRows) {
    if (method.className != row.className || method.selector != row.selector ||
        method.classSide != row.classSide)
      continue;
    alternative = true;
    if (row.releases.contains(minor)) return true;
  }
  return !alternative;
}

HostProfile HostProfile::withoutClass(const std::string& plainName) const {
  HostProfile variant = *this;
  std::erase_if(variant.classes, [&](const HostClass& cls) { return cls.name == plainName; });
  // A base still naming the erased class would be looked up as null at registration. On 10.9
  // without DocumentEditor, NoteDocumentEditor gets the root instead.
  for (HostClass& cls : variant.classes)
    if (cls.base == plainName) cls.base.clear();
  return variant;
}

HostProfile HostProfile::withoutMethod(HostMethod method) const {
  HostProfile variant = *this;
  variant.missing.push_back(std::move(method));
  return variant;
}

const std::vector<ClassRow>& hostClassRows() {
  return classRows;
}
const std::vector<SelectorRow>& hostSelectorRows() {
  return selectorRows;
}

const HostProfile* hostProfile(int minor) {
  // Built once, even when several threads ask first: 10.5 lands at index 0 and 10.13 at index 8.
  static const auto profiles = [] {
    std::array<HostProfile, newestRelease - oldestRelease + 1> made;
    for (int minor = oldestRelease; minor <= newestRelease; ++minor)
      made[minor - oldestRelease] = makeProfile(minor);
    return made;
  }();
  if (minor < oldestRelease || minor > newestRelease) return nullptr;
  return &profiles[minor - oldestRelease];
}

std::string spelledName(const std::string& plainName, Spelling spelling) {
  switch (spelling) {
    case plain:
      return plainName;
    case mfPrefix:
      return "MF" + plainName;
    case mcPrefix:
      return "MC" + plainName;
  }
  return plainName;
}

}  // namespace host
