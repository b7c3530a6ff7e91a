// Translating nibs as they load: German users get every text of the dialog in German, English
// users and nibs without a table get the platform's load, and the walk touches exactly the
// texts a person sees, through their setters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSBundle+NSNibLoading.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImageView.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTableView.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSTokenField.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/StringsTable.h"
#include "platform/foundation/Unicode.h"
#include "platform/runtime/NSObject.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/support/FaultWatch.h"

namespace {

namespace fixture {
// Recorders put in front of the walk and of the text lookup; each reaches the plug-in's code
// through the original of its hook.
inline constexpr rt::Hook<"_vtdflocalizeStringsInObject:table:",
                          "recordingLocalizeStringsInObject:table:", void(id, NSString*)>
    walkRecorder;
inline constexpr rt::Hook<"_vtdflocalizedStringForString:table:",
                          "recordingLocalizedStringForString:table:", id(id, NSString*)>
    lookupRecorder;
}  // namespace fixture

const std::filesystem::path fixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures";
const std::filesystem::path bundlePath = fixtures / "NibStrings.bundle";

// The nib's owner, with an outlet for each object the tests look at, and the value that two
// text fields are bound to.
struct LocalizedDialogOwner : NSObject {
  DEFERRO_OBJECT(LocalizedDialogOwner, NSObject);
  rt::Ref<NSWindow> window;
  rt::Ref<NSBox> box;
  rt::Ref<NSButton> checkBox, imageButton;
  rt::Ref<NSMatrix> radios;
  rt::Ref<NSImageView> imageView;
  rt::Ref<NSTokenField> tokens;
  rt::Ref<NSTextField> limitField, limitLabel, simpleText;
  rt::Ref<NSPopUpButton> dayPopUp;
  rt::Ref<NSSegmentedControl> units;
  rt::Ref<NSTabView> tabs;
  rt::Ref<NSTableView> table;
  rt::Ref<NSView> plainView;
  rt::Ref<NSNumber> limit;
};

// A cell that counts what reaches its title setter.
struct TitleCountingCell : NSObject {
  DEFERRO_OBJECT(TitleCountingCell, NSObject);
  rt::Ref<NSObject> text;
  std::vector<std::string> titlesSet;
  id title() const { return text.get(); }
  void setTitle(id value) {
    titlesSet.push_back(toUTF8(value));
    text = value;
  }
};

int walks = 0;
std::vector<std::string> lookedUp;

void countWalk(Class self, SEL, id object, id table) {
  ++walks;
  fixture::walkRecorder.original(self, object, table);
}

id recordLookup(Class self, SEL, id text, id table) {
  lookedUp.push_back(toUTF8(text));
  return fixture::lookupRecorder.original(self, text, table);
}

Class bundleClass() {
  return NSBundle::classObject();
}

// Through the plug-in's own exchange, as the bootstrap installs the hooks. Exchanging is its own
// undo, so the same call installs and removes.
template <class Hook>
void exchange(const Hook& hook) {
  VTDFSwizzleHook(bundleClass(), hook, YES);
}

void exchangeLoaders() {
  exchange(sel::loadNibNamedHook);
  exchange(sel::loadNibFileHook);
}

void exchangeAll() {
  exchangeLoaders();
  exchange(fixture::walkRecorder);
  exchange(fixture::lookupRecorder);
}

id element(id array, NSUInteger index) {
  return sel::objectAtIndex(array, index);
}

id bindingOption(id object, id binding, id option) {
  id info = sel::infoForBinding(object, binding);
  id options = sel::objectForKey(info, NSOptionsKey);
  return sel::objectForKey(options, option);
}

class NibLocalization : public ::testing::Test {
 protected:
  void SetUp() override {
    languages_ = ProcessSettings::preferredLanguages();
    ProcessSettings::setPreferredLanguages({"de"});
    VTDFSetLocalizationBundle(NSBundle::bundleWithPath(bundlePath.string()));
    // The owner's class lives in the test program, whose bundle is the main one: the platform's
    // load finds the nibs there.
    mainBundle_ = toUTF8(NSBundle::mainBundle()->bundlePath());
    NSBundle::setMainBundlePath(bundlePath.string());
    exchangeAll();
    walks = 0;
    lookedUp.clear();
  }

  void TearDown() override {
    exchangeAll();
    VTDFSetLocalizationBundle(nil);
    NSBundle::setMainBundlePath(mainBundle_);
    ProcessSettings::setPreferredLanguages(languages_);
  }

  rt::Ref<LocalizedDialogOwner> newOwner() { return rt::make<LocalizedDialogOwner>(); }

  BOOL loadNamed(const char* name, id owner) {
    return sel::loadNibNamed_owner(bundleClass(), NSString::make(name), owner);
  }

  BOOL loadFile(const std::filesystem::path& path, id table) {
    return sel::loadNibFile_externalNameTable_withZone(bundleClass(), NSString::make(path.string()),
                                                       table, nullptr);
  }

  rt::AutoreleasePool pool_;
  std::vector<std::string> languages_;
  std::string mainBundle_;
};

// One text of the dialog after a German load, as the row's reader finds it.
struct DialogText {
  const char* name;
  id (*read)(LocalizedDialogOwner& owner);
  const char* expected;
};

void PrintTo(const DialogText& row, std::ostream* out) {
  *out << row.name;
}

class GermanDialog : public NibLocalization, public ::testing::WithParamInterface<DialogText> {};

std::string rowName(const ::testing::TestParamInfo<DialogText>& info) {
  return info.param.name;
}

}  // namespace

DEFERRO_IMPLEMENT(LocalizedDialogOwner, NSObject) {
  c.field<&LocalizedDialogOwner::window>("window").field<&LocalizedDialogOwner::box>("box");
  c.field<&LocalizedDialogOwner::checkBox>("checkBox")
      .field<&LocalizedDialogOwner::radios>("radios");
  c.field<&LocalizedDialogOwner::imageButton>("imageButton")
      .field<&LocalizedDialogOwner::imageView>("imageView");
  c.field<&LocalizedDialogOwner::tokens>("tokens").field<&LocalizedDialogOwner::limitField>(
      "limitField");
  c.field<&LocalizedDialogOwner::limitLabel>("limitLabel")
      .field<&LocalizedDialogOwner::dayPopUp>("dayPopUp");
  c.field<&LocalizedDialogOwner::units>("units").field<&LocalizedDialogOwner::tabs>("tabs");
  c.field<&LocalizedDialogOwner::simpleText>("simpleText")
      .field<&LocalizedDialogOwner::table>("table");
  c.field<&LocalizedDialogOwner::plainView>("plainView")
      .field<&LocalizedDialogOwner::limit>("limit");
}

DEFERRO_IMPLEMENT(TitleCountingCell, NSObject) {
  c.method<&TitleCountingCell::title>(sel::title)
      .method<&TitleCountingCell::setTitle>(sel::setTitle);
}

DEFERRO_CATEGORY(NSBundle, NibLocalizationRecorders) {
  c.classHook<&countWalk>(fixture::walkRecorder).classHook<&recordLookup>(fixture::lookupRecorder);
}

TEST_F(NibLocalization, EnglishUsersGetThePlatformsLoadAndNoWalk) {
  ProcessSettings::setPreferredLanguages({"en", "de"});
  auto owner = newOwner();
  ASSERT_TRUE(loadNamed("TestDialog", owner));
  EXPECT_EQ(walks, 0);
  EXPECT_EQ(toUTF8(sel::title(owner->window)), "Schedule Message");
}

TEST_P(GermanDialog, ShowsTheText) {
  auto owner = newOwner();
  ASSERT_TRUE(loadNamed("TestDialog", owner));
  EXPECT_EQ(toUTF8(GetParam().read(*owner)), GetParam().expected);
}

// Every text a person reads is translated, wherever it sits: titles, tool tips, cells of a
// matrix, items of a pop-up and of a segment's menu, segment labels, tab labels, column headers,
// placeholders, and the options of bindings, which still lead to the owner once made again.
INSTANTIATE_TEST_SUITE_P(
    Translated, GermanDialog,
    ::testing::Values(
        DialogText{"WindowTitle", [](LocalizedDialogOwner& o) { return sel::title(o.window); },
                   "Nachricht planen"},
        DialogText{"BoxTitle", [](LocalizedDialogOwner& o) { return sel::title(o.box); },
                   "Zustellung"},
        DialogText{"BoxToolTip", [](LocalizedDialogOwner& o) { return sel::toolTip(o.box); },
                   "Wie die Nachricht versendet wird"},
        DialogText{"PlainViewToolTip",
                   [](LocalizedDialogOwner& o) { return sel::toolTip(o.plainView); },
                   "Zum Bewegen ziehen"},
        DialogText{"CheckBoxTitle", [](LocalizedDialogOwner& o) { return sel::title(o.checkBox); },
                   "Vor dem Senden erinnern"},
        DialogText{
            "FirstRadioTitle",
            [](LocalizedDialogOwner& o) { return sel::title(element(sel::cells(o.radios), 0)); },
            "An einem gewählten Tag"},
        DialogText{
            "LastRadioTitle",
            [](LocalizedDialogOwner& o) { return sel::title(element(sel::cells(o.radios), 2)); },
            "Zu einer genauen Zeit"},
        DialogText{"RadioToolTip",
                   [](LocalizedDialogOwner& o) {
                     id cell = element(sel::cells(o.radios), 1);
                     return sel::toolTipForCell(o.radios, cell);
                   },
                   "Wählen Sie eine Anzahl Minuten, Stunden oder Tage"},
        DialogText{"FirstPopUpItem",
                   [](LocalizedDialogOwner& o) {
                     return sel::title(element(sel::itemArray(o.dayPopUp), 0));
                   },
                   "Heute"},
        DialogText{"LastPopUpItem",
                   [](LocalizedDialogOwner& o) {
                     return sel::title(element(sel::itemArray(o.dayPopUp), 2));
                   },
                   "Nächster Werktag"},
        DialogText{"PopUpItemToolTip",
                   [](LocalizedDialogOwner& o) {
                     return sel::toolTip(element(sel::itemArray(o.dayPopUp), 2));
                   },
                   "Montag bis Freitag"},
        DialogText{"SegmentLabel",
                   [](LocalizedDialogOwner& o) { return sel::labelForSegment(o.units, 1); },
                   "Stunden"},
        DialogText{
            "SegmentToolTip",
            [](LocalizedDialogOwner& o) { return sel::toolTipForSegment(sel::cell(o.units), 2); },
            "In Tagen zählen"},
        DialogText{"SegmentMenuItem",
                   [](LocalizedDialogOwner& o) {
                     id menu = sel::menuForSegment(o.units, 2);
                     return sel::title(element(sel::itemArray(menu), 0));
                   },
                   "Nur Werktage"},
        DialogText{"FirstTabLabel",
                   [](LocalizedDialogOwner& o) {
                     return sel::label(element(sel::tabViewItems(o.tabs), 0));
                   },
                   "Einfach"},
        DialogText{"SecondTabLabel",
                   [](LocalizedDialogOwner& o) {
                     return sel::label(element(sel::tabViewItems(o.tabs), 1));
                   },
                   "Erweitert"},
        DialogText{"ColumnHeader",
                   [](LocalizedDialogOwner& o) {
                     id column = element(sel::tableColumns(o.table), 0);
                     return sel::stringValue(sel::headerCell(column));
                   },
                   "Nachricht"},
        DialogText{"ColumnHeaderToolTip",
                   [](LocalizedDialogOwner& o) {
                     return sel::headerToolTip(element(sel::tableColumns(o.table), 1));
                   },
                   "Wann die Nachricht versendet wird"},
        DialogText{"TokenFieldPlaceholder",
                   [](LocalizedDialogOwner& o) { return sel::placeholderString(o.tokens); },
                   "Etikett hinzufügen"},
        DialogText{"TextFieldPlaceholder",
                   [](LocalizedDialogOwner& o) { return sel::placeholderString(o.limitField); },
                   "Keine Grenze"},
        DialogText{"NullPlaceholderOfValueBinding",
                   [](LocalizedDialogOwner& o) {
                     return bindingOption(o.limitField, NSValueBinding,
                                          NSNullPlaceholderBindingOption);
                   },
                   "Keine Grenze"},
        DialogText{"DisplayPatternOfBinding",
                   [](LocalizedDialogOwner& o) {
                     return bindingOption(o.limitLabel, NSDisplayPatternValueBinding,
                                          NSDisplayPatternBindingOption);
                   },
                   "%{value1}@ Minuten"},
        DialogText{"DisplayPatternShowsTheOwnersValue",
                   [](LocalizedDialogOwner& o) {
                     sel::setValue_forKey(&o, NSNumber::make(5), "limit"_ns);
                     return sel::stringValue(o.limitLabel);
                   },
                   "5 Minuten"},
        DialogText{"ValueBindingShowsTheOwnersValue",
                   [](LocalizedDialogOwner& o) {
                     sel::setValue_forKey(&o, NSNumber::make(5), "limit"_ns);
                     return sel::stringValue(o.limitField);
                   },
                   "5"}),
    rowName);

// What is not a text shown to a person stays as it is, though the table has entries for it: the
// title of an image-only button or cell, and the values of a token field.
INSTANTIATE_TEST_SUITE_P(
    Kept, GermanDialog,
    ::testing::Values(
        DialogText{"ImageOnlyButtonTitle",
                   [](LocalizedDialogOwner& o) { return sel::title(o.imageButton); }, "Calendar"},
        DialogText{"ImageCellTitle",
                   [](LocalizedDialogOwner& o) { return sel::title(sel::cell(o.imageView)); },
                   "Calendar"},
        DialogText{"FirstToken",
                   [](LocalizedDialogOwner& o) { return element(sel::objectValue(o.tokens), 0); },
                   "Work"},
        DialogText{"SecondToken",
                   [](LocalizedDialogOwner& o) { return element(sel::objectValue(o.tokens), 1); },
                   "Family"}),
    rowName);

// Before its exchange, or when the exchange failed, a loader's donor selector runs the plug-in's
// code; its pass to the platform's loader must then give up, not call the plug-in again.
TEST_F(NibLocalization, ALoaderWhoseExchangeDidNotHappenFaultsAndGivesNo) {
  exchangeLoaders();  // undone for this test
  auto owner = newOwner();
  auto names = NSMutableDictionary::make({{NSNibOwner, owner.get()}});
  {
    testing_support::ExpectFaults faults;
    EXPECT_FALSE(sel::loadNibNamedHook.donor(bundleClass(), "Untranslated"_ns, owner));
    EXPECT_FALSE(sel::loadNibFileHook.donor(
        bundleClass(), NSString::make((bundlePath / "Untranslated.nib").string()), names, nullptr));
    ASSERT_EQ(faults.count(), 2u);
    EXPECT_THAT(faults.lines()[0], ::testing::HasSubstr("deferroLoadNibNamed:owner:"));
    EXPECT_THAT(faults.lines()[1],
                ::testing::HasSubstr("deferroLoadNibFile:externalNameTable:withZone:"));
  }
  EXPECT_FALSE(owner->window);
  exchangeLoaders();
}

TEST_F(NibLocalization, TheSelectedTabsViewIsWalkedTwiceAndStaysRight) {
  auto owner = newOwner();
  ASSERT_TRUE(loadNamed("TestDialog", owner));
  auto count = [](const std::string& text) {
    return std::count(lookedUp.begin(), lookedUp.end(), text);
  };
  // Once as the tab's view and once as a subview of the tab view: the second pass sees the
  // translation, which is no key of the table, and leaves it.
  EXPECT_EQ(count("Sent when you choose"), 1);
  EXPECT_EQ(count("Gesendet, wann Sie es wählen"), 1);
  EXPECT_EQ(toUTF8(sel::stringValue(owner->simpleText)), "Gesendet, wann Sie es wählen");
  EXPECT_EQ(count("Sent at the exact time"), 1);
  EXPECT_EQ(count("Gesendet zur genauen Zeit"), 0);
}

TEST_F(NibLocalization, EveryNonEmptyTextGoesThroughItsSetterTranslatedOrNot) {
  struct Case {
    const char* title;  // nullptr: none
    std::vector<std::string> set;
  };
  const Case cases[] = {
      {"Today", {"Heute"}},
      {"Deferro", {"Deferro"}},  // no entry: the same text, still through the setter
      {"", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    auto cell = rt::make<TitleCountingCell>();
    if (c.title) cell->text = NSString::make(c.title);
    sel::_vtdflocalizeTitleOfObject_table(bundleClass(), cell, "TestDialog"_ns);
    EXPECT_EQ(cell->titlesSet, c.set) << (c.title ? c.title : "nil");
  }
  // A missing entry gives back the very text asked for.
  auto untranslated = NSString::make("Deferro");
  EXPECT_EQ(sel::_vtdflocalizedStringForString_table(bundleClass(), untranslated, "TestDialog"_ns),
            untranslated.get());
  EXPECT_EQ(sel::_vtdflocalizedStringForString_table(bundleClass(), nil, "TestDialog"_ns), nil);
}

TEST_F(NibLocalization, NibsWithoutATranslationAreLoadedByThePlatform) {
  auto owner = newOwner();
  // In the bundle but without a table, not in the bundle at all, and by file without a table
  // of its base name.
  EXPECT_TRUE(loadNamed("Untranslated", owner));
  EXPECT_FALSE(loadNamed("NoSuchNib", owner));
  auto names = NSMutableDictionary::make({{NSNibOwner, owner.get()}});
  EXPECT_TRUE(loadFile(bundlePath / "Untranslated.nib", names));
  EXPECT_EQ(walks, 0);
  EXPECT_EQ(toUTF8(sel::title(owner->window)), "Schedule Message");
}

TEST_F(NibLocalization, ANibLoadedByFileIsTranslatedWithoutChangingTheCallersTable) {
  auto owner = newOwner();
  auto names = NSMutableDictionary::make({{NSNibOwner, owner.get()}});
  ASSERT_TRUE(loadFile(bundlePath / "TestDialog.nib", names));
  EXPECT_EQ(toUTF8(sel::title(owner->window)), "Nachricht planen");
  EXPECT_EQ(sel::objectForKey(names, NSNibTopLevelObjects), nil);

  // A caller's own array receives the top-level objects.
  auto collected = NSMutableArray::make();
  sel::setObject_forKey(names, collected, NSNibTopLevelObjects);
  ASSERT_TRUE(loadFile(bundlePath / "TestDialog.nib", names));
  ASSERT_EQ(sel::count(collected), 1u);
  EXPECT_EQ(toUTF8(sel::title(element(collected, 0))), "Nachricht planen");
}

TEST_F(NibLocalization, ANibThatDoesNotReadGivesNo) {
  // Its base name has a German table, so it takes the translating path.
  auto folder = std::filesystem::temp_directory_path() / "deferro-broken-nib";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "TestDialog.nib") << "<nib version=\"1\"><objects>";
  auto owner = newOwner();
  auto names = NSMutableDictionary::make({{NSNibOwner, owner.get()}});
  EXPECT_FALSE(loadFile(folder / "TestDialog.nib", names));
  EXPECT_FALSE(owner->window);
}

TEST_F(NibLocalization, EveryTextOfTheNibHasAnEntryInEachTable) {
  auto url = NSURL::fileURL((bundlePath / "TestDialog.nib").string());
  auto nib = rt::make<NSNib>(sel::initWithContentsOfURL, url);
  auto owner = newOwner();
  id topLevel = nil;
  ASSERT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, owner, &topLevel));
  // With a table that has no entries, every text reaches the lookup as it stands in the nib.
  sel::_vtdflocalizeStringsInObject_table(bundleClass(), topLevel, "NoSuchTable"_ns);
  std::set<std::string> texts(lookedUp.begin(), lookedUp.end());
  // A check box's string value is its state, not a text; the display pattern is looked up
  // without the lookup operation.
  texts.erase("");
  texts.erase("0");
  texts.erase("1");
  texts.insert(toUTF8(bindingOption(owner->limitLabel, NSDisplayPatternValueBinding,
                                    NSDisplayPatternBindingOption)));
  EXPECT_TRUE(texts.count("Schedule Message") && texts.count("Drag to move") &&
              texts.count("When the message leaves"));

  for (const char* language : {"en", "de", "fr"}) {
    std::ifstream file(bundlePath / (std::string(language) + ".lproj") / "TestDialog.strings");
    std::stringstream bytes;
    bytes << file.rdbuf();
    auto table = StringsTable::parse(bytes.str());
    ASSERT_TRUE(table) << language;
    for (const std::string& text : texts)
      EXPECT_TRUE(table->find(unicode::fromUTF8(text))) << language << ": \"" << text << "\"";
  }
}
