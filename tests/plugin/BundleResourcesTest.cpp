// The bundle's own resources as they are shipped: every text the user sees has its German and
// French translation with the same placeholders, the pictures are PNGs of the size and kind the
// toolbar and the date picker expect, and the sibling list is complete and never offers this
// plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/appkit/NSImage.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/Objc.h"

namespace {

// Three parent_path calls climb from tests/plugin/BundleResourcesTest.cpp to tests/plugin, to
// tests and to the project root. The tests thus read the resources in the source tree, and moving
// this file to another depth breaks the path.
const std::filesystem::path resources =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
    "plugin/resources/Resources";

NSBundle* shipped() {
  return NSBundle::bundleWithPath(resources.string());
}

// Counts non-overlapping "%@" by resuming two characters after a hit; the sibling offer, with
// "'%@':" and a second "%@" below it, gives 2. Positional forms such as "%1$@" do not contain "%@"
// and would not be counted.
std::size_t placeholders(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + 2))
    ++count;
  return count;
}

}  // namespace

TEST(BundleResources, EveryShownTextIsTranslatedWithItsPlaceholders) {
  // The English texts are themselves the lookup keys, so curly quotes, straight quotes and
  // newlines must match the strings tables character for character.
  const std::vector<std::string> texts = {
      "Deferro",
      "Send this email later",
      "The Plugin \u2018%@\u2019 is trying to update, however the \u2018Mail Plugin Manager\u2019 "
      "app is missing.\n\nIt is required by '%@' to look for updates.\n",
      "Click \u2018Download\u2019 to download the latest version, then put it into your "
      "Applications folder.",
      "Download",
      "Cancel",
      "More Plugins from Vantrell",
      "Vantrell offers more great plugins extending Mail's functionality. One of these plugins "
      "is '%@':\n\n%@\n\nDo you want to find our more about this plugin?",
      "Yes",
      "Not now",
  };
  // The language preference belongs to the whole process, so it is saved here and put back after
  // the loop. The checks in between are EXPECTs: a failing ASSERT would return early and leave the
  // last language set for later tests.
  std::vector<std::string> saved = ProcessSettings::preferredLanguages();
  for (const char* language : {"en", "de", "fr"}) {
    ProcessSettings::setPreferredLanguages({language});
    for (const std::string& text : texts) {
      // An empty default, as the update check asks: a missing entry answers the key itself.
      std::string translation =
          toUTF8(shipped()->localizedStringForKey(NSString::make(text).get(), ""_ns, nil));
      // The std::string makes this a comparison of text, not of pointers. Since a missing entry
      // answers the key, German and French must differ from it; a translation spelled like its
      // English text fails as well.
      if (std::string(language) == "en")
        EXPECT_EQ(translation, text);
      else
        EXPECT_NE(translation, text) << language << ": " << text;
      // Compares the number of placeholders, not their order: a translation that swaps two "%@"
      // passes here although the arguments would land in the wrong places.
      EXPECT_EQ(placeholders(translation), placeholders(text)) << language << ": " << text;
    }
  }
  ProcessSettings::setPreferredLanguages(saved);
}

TEST(BundleResources, ThePicturesAreSmallPngsAndTheToolbarsIsATemplate) {
  struct Case {
    const char* name;
    NSSize size;
    bool isTemplate;
  };
  for (Case c : {Case{"calendar", {16, 16}, false}, Case{"TB_DeferroTemplate", {32, 32}, true}}) {
    id image = sel::imageForResource(shipped(), NSString::make(c.name));
    // Stops the test before a missing picture is asked for its size; pictures later in the list
    // then go unchecked.
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(sel::size(image), c.size) << c.name;
    EXPECT_EQ(bool(sel::isTemplate(image)), c.isTemplate) << c.name;
  }
}

TEST(BundleResources, TheSiblingListIsCompleteAndNamesThisPlugInOnce) {
  NSString* path = shipped()->pathForResource("VantrellPluginInfo"_ns, "plist"_ns);
  ASSERT_TRUE(path);
  id list = sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), path);
  // The dynamic cast turns both a missing entry and one of another kind into null, which the
  // ASSERT below catches before the list is counted.
  auto* plugins = rt::dynamicCast<NSArray>(sel::objectForKey(list, "VantrellPlugins"_ns));
  ASSERT_TRUE(plugins);
  EXPECT_GE(plugins->count(), 3u);
  std::size_t loaded = 0;
  for (NSUInteger i = 0; i < plugins->count(); ++i) {
    id entry = plugins->objectAtIndex(i);
    for (NSString* key : {"pluginClass"_ns, "name"_ns, "description"_ns})
      EXPECT_TRUE(rt::dynamicCast<NSString>(sel::objectForKey(entry, key))) << i << toUTF8(key);
    for (NSString* key : {"iconURL"_ns, "productURL"_ns}) {
      auto* address = rt::dynamicCast<NSString>(sel::objectForKey(entry, key));
      // The null check comes first, so an address that is absent or not a string fails the check
      // without reaching NSURL::make.
      EXPECT_TRUE(address && NSURL::make(toUTF8(address))) << i << toUTF8(key);
    }
    // Adds 1 when the entry's class is registered in this process, otherwise 0. Listing this
    // plug-in twice would give 2, leaving it out 0.
    loaded += rt::lookUpClass(toUTF8(sel::objectForKey(entry, "pluginClass"_ns))) != nullptr;
  }
  EXPECT_EQ(loaded, 1u) << "only this plug-in's own class is loaded here";
}

// Every text of the dialog's nib that a person sees, in each language's table of the nib.
TEST(BundleResources, EveryTextOfTheDialogHasItsEntryInEachLanguage) {
  std::ifstream file(resources / "DeferroDialog.nib");
  // The braces keep this from being parsed as a function declaration. A file that cannot be opened
  // leaves the string empty, which the minimum count below reports.
  const std::string nib{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Takes the non-empty title and stringValue strings of the nib's XML. Entities such as &amp;
  // stay as written, because nothing decodes them.
  const std::regex shown("<string key=\"(?:title|stringValue)\">([^<]+)</string>");
  std::vector<std::string> texts;
  for (std::sregex_iterator at(nib.begin(), nib.end(), shown), end; at != end; ++at)
    texts.push_back((*at)[1]);
  // Without this floor, an expression that matches nothing would let the loops below pass without
  // checking a single text.
  ASSERT_GE(texts.size(), 23u);
  std::vector<std::string> saved = ProcessSettings::preferredLanguages();
  for (const char* language : {"en", "de", "fr"}) {
    ProcessSettings::setPreferredLanguages({language});
    for (const std::string& text : texts) {
      // The default "(missing)" tells an absent entry from one that equals its key, so here a
      // translation may be spelled like the English.
      NSString* translation = shipped()->localizedStringForKey(NSString::make(text).get(),
                                                               "(missing)"_ns, "DeferroDialog"_ns);
      if (std::string(language) == "en")
        EXPECT_EQ(toUTF8(translation), text);
      else
        EXPECT_NE(toUTF8(translation), "(missing)") << language << ": " << text;
    }
  }
  ProcessSettings::setPreferredLanguages(saved);
}

// The dialog's six choices have defaults of the kinds it reads, so that it opens on a choice
// that gives a date.
TEST(BundleResources, TheDefaultsHoldEachChoiceOfTheDialog) {
  NSString* path = shipped()->pathForResource("DeferroDefaults"_ns, "plist"_ns);
  id defaults = sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), path);
  for (const char* key : {"VTDFDeferroMode", "VTDFDeferroSpecialDate", "VTDFDeferroDistanceCounter",
                          "VTDFDeferroDistanceScale"}) {
    auto* number = rt::dynamicCast<NSNumber>(sel::objectForKey(defaults, NSString::make(key)));
    ASSERT_TRUE(number) << key;
    // All four numbers share the range 0 to 2, so a negative value or a fourth choice fails.
    EXPECT_GE(number->integerValue(), 0) << key;
    EXPECT_LE(number->integerValue(), 2) << key;
  }
  for (const char* key : {"VTDFDeferroSpecialTime", "VTDFDeferroDate"})
    EXPECT_TRUE(rt::dynamicCast<NSDate>(sel::objectForKey(defaults, NSString::make(key)))) << key;
}
