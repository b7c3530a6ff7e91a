// Translating nibs as they load: German users get every text of the dialog in German, English
// users and nibs without a table get the platform's load, and the walk touches exactly the
// texts a person sees, through their setters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBundle+NSNibLoading.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTableView.h"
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
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/support/FaultWatch.h"

namespace {

const std::filesystem::path fixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures";
const std::filesystem::path bundlePath = fixtures / "NibStrings.bundle";

// The nib's owner, with an outlet for each object the tests look at.
struct LocalizedDialogOwner : NSObject {
  DEFERRO_OBJECT(LocalizedDialogOwner, NSObject);
  rt::Ref<NSObject> window, box, checkBox, radios, imageButton, imageView, tokens, limitField,
      limitLabel, dayPopUp, units, tabs, simpleText, table, plainView, limit;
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

// Recorders put in front of the walk and of the text lookup; each sends its own selector on,
// which after the exchange runs the plug-in's code.
int walks = 0;
std::vector<std::string> lookedUp;

void countWalk(Class self, SEL, id object, id table) {
  ++walks;
  rt::msg<void>(self, "recordingLocalizeStringsInObject:table:"_sel, object, table);
}

id recordLookup(Class self, SEL, id text, id table) {
  lookedUp.push_back(toUTF8(text));
  return rt::msg<id>(self, "recordingLocalizedStringForString:table:"_sel, text, table);
}

Class bundleClass() { return NSBundle::classObject(); }

void exchange(const char* platform, const char* replacement) {
  rt::exchangeImplementations(rt::classMethod(bundleClass(), rt::selRegisterName(platform)),
                              rt::classMethod(bundleClass(), rt::selRegisterName(replacement)));
}

// Exchanging is its own undo, so the same call installs and removes everything.
void exchangeAll() {
  exchange("loadNibNamed:owner:", "deferroLoadNibNamed:owner:");
  exchange("loadNibFile:externalNameTable:withZone:",
           "deferroLoadNibFile:externalNameTable:withZone:");
  exchange("_vtdflocalizeStringsInObject:table:", "recordingLocalizeStringsInObject:table:");
  exchange("_vtdflocalizedStringForString:table:", "recordingLocalizedStringForString:table:");
}

std::string text(id object, const char* getter) {
  return toUTF8(rt::msg<id>(object, rt::selRegisterName(getter)));
}

std::string text(id object, const char* getter, NSInteger index) {
  return toUTF8(rt::msg<id>(object, rt::selRegisterName(getter), index));
}

id element(id array, NSUInteger index) {
  return sel::objectAtIndex(array, index);
}

id bindingOption(id object, id binding, id option) {
  id info = sel::infoForBinding(object, binding);
  return sel::objectForKey(sel::objectForKey(info, NSOptionsKey), option);
}

class NibLocalization : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rt::addMethod(rt::metaclassOf(bundleClass()),
                  rt::selRegisterName("recordingLocalizeStringsInObject:table:"),
                  rt::implementation<&countWalk>());
    rt::addMethod(rt::metaclassOf(bundleClass()),
                  rt::selRegisterName("recordingLocalizedStringForString:table:"),
                  rt::implementation<&recordLookup>());
  }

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

  rt::Ref<LocalizedDialogOwner> newOwner() {
    return rt::adopt(
        rt::cast<LocalizedDialogOwner>(sel::init(sel::alloc(LocalizedDialogOwner::classObject()))));
  }

  BOOL loadNamed(const char* name, id owner) {
    return sel::loadNibNamed_owner(bundleClass(), NSString::make(name).get(), owner);
  }

  BOOL loadFile(const std::filesystem::path& path, id table) {
    return sel::loadNibFile_externalNameTable_withZone(
        bundleClass(), NSString::make(path.string()).get(), table, static_cast<void*>(nullptr));
  }

  rt::AutoreleasePool pool_;
  std::vector<std::string> languages_;
  std::string mainBundle_;
};

}  // namespace

DEFERRO_IMPLEMENT(LocalizedDialogOwner, NSObject) {
  c.field<&LocalizedDialogOwner::window>("window").field<&LocalizedDialogOwner::box>("box");
  c.field<&LocalizedDialogOwner::checkBox>("checkBox").field<&LocalizedDialogOwner::radios>("radios");
  c.field<&LocalizedDialogOwner::imageButton>("imageButton").field<&LocalizedDialogOwner::imageView>("imageView");
  c.field<&LocalizedDialogOwner::tokens>("tokens").field<&LocalizedDialogOwner::limitField>("limitField");
  c.field<&LocalizedDialogOwner::limitLabel>("limitLabel").field<&LocalizedDialogOwner::dayPopUp>("dayPopUp");
  c.field<&LocalizedDialogOwner::units>("units").field<&LocalizedDialogOwner::tabs>("tabs");
  c.field<&LocalizedDialogOwner::simpleText>("simpleText").field<&LocalizedDialogOwner::table>("table");
  c.field<&LocalizedDialogOwner::plainView>("plainView").field<&LocalizedDialogOwner::limit>("limit");
}

DEFERRO_IMPLEMENT(TitleCountingCell, NSObject) {
  c.method<&TitleCountingCell::title>(sel::title)
      .method<&TitleCountingCell::setTitle>(sel::setTitle);
}

TEST_F(NibLocalization, EnglishUsersGetThePlatformsLoadAndNoWalk) {
  ProcessSettings::setPreferredLanguages({"en", "de"});
  auto owner = newOwner();
  ASSERT_TRUE(loadNamed("TestDialog", owner));
  EXPECT_EQ(walks, 0);
  EXPECT_EQ(text(owner->window, "title"), "Schedule Message");
}

TEST_F(NibLocalization, GermanUsersGetEveryTextTranslated) {
  auto owner = newOwner();
  ASSERT_TRUE(loadNamed("TestDialog", owner));
  EXPECT_EQ(text(owner->window, "title"), "Nachricht planen");
  EXPECT_EQ(text(owner->box, "title"), "Zustellung");
  EXPECT_EQ(text(owner->box, "toolTip"), "Wie die Nachricht versendet wird");
  EXPECT_EQ(text(owner->plainView, "toolTip"), "Zum Bewegen ziehen");
  EXPECT_EQ(text(owner->checkBox, "title"), "Vor dem Senden erinnern");

  id cells = sel::cells(owner->radios);
  EXPECT_EQ(text(element(cells, 0), "title"), "An einem gewählten Tag");
  EXPECT_EQ(text(element(cells, 2), "title"), "Zu einer genauen Zeit");
  EXPECT_EQ(toUTF8(sel::toolTipForCell(owner->radios, element(cells, 1))),
            "Wählen Sie eine Anzahl Minuten, Stunden oder Tage");

  id items = sel::itemArray(owner->dayPopUp);
  EXPECT_EQ(text(element(items, 0), "title"), "Heute");
  EXPECT_EQ(text(element(items, 2), "title"), "Nächster Werktag");
  EXPECT_EQ(text(element(items, 2), "toolTip"), "Montag bis Freitag");

  EXPECT_EQ(text(owner->units, "labelForSegment:", 1), "Stunden");
  EXPECT_EQ(text(sel::cell(owner->units), "toolTipForSegment:", 2), "In Tagen zählen");
  id segmentMenu = sel::menuForSegment(owner->units, 2);
  EXPECT_EQ(text(element(sel::itemArray(segmentMenu), 0), "title"), "Nur Werktage");

  id tabItems = sel::tabViewItems(owner->tabs);
  EXPECT_EQ(text(element(tabItems, 0), "label"), "Einfach");
  EXPECT_EQ(text(element(tabItems, 1), "label"), "Erweitert");

  id columns = sel::tableColumns(owner->table);
  EXPECT_EQ(text(sel::headerCell(element(columns, 0)), "stringValue"), "Nachricht");
  EXPECT_EQ(text(element(columns, 1), "headerToolTip"), "Wann die Nachricht versendet wird");

  EXPECT_EQ(text(owner->tokens, "placeholderString"), "Etikett hinzufügen");
  EXPECT_EQ(text(owner->limitField, "placeholderString"), "Keine Grenze");
  EXPECT_EQ(toUTF8(bindingOption(owner->limitField, NSValueBinding, NSNullPlaceholderBindingOption)),
            "Keine Grenze");
  EXPECT_EQ(toUTF8(bindingOption(owner->limitLabel, NSDisplayPatternValueBinding,
                                 NSDisplayPatternBindingOption)),
            "%{value1}@ Minuten");
  // The bindings still lead to the owner after being made again.
  sel::setValue_forKey(owner.get(), NSNumber::make(5L).get(), "limit"_ns);
  EXPECT_EQ(text(owner->limitLabel, "stringValue"), "5 Minuten");
  EXPECT_EQ(text(owner->limitField, "stringValue"), "5");

  // What is not a text shown to the user stays as it is, though the table has entries for it.
  EXPECT_EQ(text(owner->imageButton, "title"), "Calendar");
  EXPECT_EQ(text(sel::cell(owner->imageView), "title"), "Calendar");
  id tokens = sel::objectValue(owner->tokens);
  ASSERT_EQ(sel::count(tokens), 2u);
  EXPECT_EQ(toUTF8(element(tokens, 0)), "Work");
  EXPECT_EQ(toUTF8(element(tokens, 1)), "Family");
}

TEST_F(NibLocalization, TheSelectedTabsViewIsWalkedTwiceAndStaysRight) {
  auto owner = newOwner();
  ASSERT_TRUE(loadNamed("TestDialog", owner));
  auto count = [](const std::string& text) { return std::count(lookedUp.begin(), lookedUp.end(), text); };
  // Once as the tab's view and once as a subview of the tab view: the second pass sees the
  // translation, which is no key of the table, and leaves it.
  EXPECT_EQ(count("Sent when you choose"), 1);
  EXPECT_EQ(count("Gesendet, wann Sie es wählen"), 1);
  EXPECT_EQ(text(owner->simpleText, "stringValue"), "Gesendet, wann Sie es wählen");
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
    auto cell = rt::adopt(
        rt::cast<TitleCountingCell>(sel::init(sel::alloc(TitleCountingCell::classObject()))));
    if (c.title) cell->text = NSString::make(c.title);
    sel::_vtdflocalizeTitleOfObject_table(bundleClass(), cell.get(), "TestDialog"_ns);
    EXPECT_EQ(cell->titlesSet, c.set) << (c.title ? c.title : "nil");
  }
  // A missing entry gives back the very text asked for.
  auto untranslated = NSString::make("Deferro");
  EXPECT_EQ(
      sel::_vtdflocalizedStringForString_table(bundleClass(), untranslated.get(), "TestDialog"_ns),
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
  EXPECT_EQ(text(owner->window, "title"), "Schedule Message");
}

TEST_F(NibLocalization, ANibLoadedByFileIsTranslatedWithoutChangingTheCallersTable) {
  auto owner = newOwner();
  auto names = NSMutableDictionary::make({{NSNibOwner, owner.get()}});
  ASSERT_TRUE(loadFile(bundlePath / "TestDialog.nib", names));
  EXPECT_EQ(text(owner->window, "title"), "Nachricht planen");
  EXPECT_EQ(sel::objectForKey(names.get(), NSNibTopLevelObjects), nil);

  // A caller's own array receives the top-level objects.
  auto collected = NSMutableArray::make();
  sel::setObject_forKey(names.get(), collected.get(), NSNibTopLevelObjects);
  ASSERT_TRUE(loadFile(bundlePath / "TestDialog.nib", names));
  ASSERT_EQ(sel::count(collected.get()), 1u);
  EXPECT_EQ(text(element(collected, 0), "title"), "Nachricht planen");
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
  auto nib = rt::adopt(sel::initWithContentsOfURL(sel::alloc(NSNib::classObject()), url.get()));
  auto owner = newOwner();
  id topLevel = nil;
  ASSERT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib.get(), owner.get(), &topLevel));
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
