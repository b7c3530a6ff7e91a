// The compose toolbar item "Deferro" on stand-ins for the compose classes of 10.9, 10.10 and
// 10.11, with the hooks installed from the hook table: where it stands in the host's lists,
// what the factory makes, how it validates, and where a click and its menu form go.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/SystemVersion.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/VTDFComposeToolbar.h"
#include "tests/plugin/ComposeFakeHost.h"
#include "tests/support/LoggedLines.h"

using testing_support::ComposeWindow;

namespace {

const NSInteger releases[] = {9, 10, 11};

std::vector<std::string> textsOf(id list) {
  std::vector<std::string> texts;
  for (id text : appkit::elementsOf(list)) texts.push_back(toUTF8(text));
  return texts;
}

// Everything the factory sets on the item, as text.
std::string describe(NSToolbarItem* item) {
  auto* button = rt::dynamicCast<NSButton>(sel::view(item));
  if (!button) return "no button";
  NSRect frame = sel::frame(button);
  NSMenuItem* menuForm = sel::menuFormRepresentation(item);
  char text[600];
  std::snprintf(text, sizeof text,
                "%s %s label %s palette %s tip %s | frame %g %g %g %g bezel %lu position %lu "
                "image %s template %d scaling %lu | action %s enabled %d | menu %s %s '%s' %s",
                rt::className(item->isa), toUTF8(sel::itemIdentifier(item)).c_str(),
                toUTF8(sel::label(item)).c_str(), toUTF8(sel::paletteLabel(item)).c_str(),
                toUTF8(sel::toolTip(item)).c_str(), frame.origin.x, frame.origin.y,
                frame.size.width, frame.size.height, (unsigned long)sel::bezelStyle(button),
                (unsigned long)sel::imagePosition(button), sel::image(button) ? "yes" : "none",
                int(sel::isTemplate(sel::image(button))),
                (unsigned long)sel::imageScaling(sel::cell(button)),
                rt::selGetName(sel::action(item)), int(sel::isEnabled(item)),
                toUTF8(sel::title(menuForm)).c_str(), rt::selGetName(sel::action(menuForm)),
                toUTF8(sel::keyEquivalent(menuForm)).c_str(),
                sel::target(menuForm) == sel::target(item) ? "same target" : "other target");
  return text;
}

class ComposeToolbar : public testing_support::ScheduleTest {
 protected:
  void SetUp() override {
    testing_support::ScheduleTest::SetUp();
    testing_support::borderlessToolbarItemClass();
  }
  void TearDown() override {
    testing_support::closeComposeWindows();
    SystemVersion::setMinor(savedVersion_);
    testing_support::ScheduleTest::TearDown();
  }

  ComposeWindow composeWindowOf(NSInteger version, bool notes = false) {
    testing_support::closeComposeWindows();
    testing_support::actAsRelease(version);
    return testing_support::openComposeWindow(notes);
  }

  NSToolbarItem* itemFor(const ComposeWindow& window, const char* identifier, BOOL inserted) {
    return sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar(
        window.toolbarDelegate, toolbar, NSString::make(identifier), inserted);
  }

  rt::Ref<NSToolbar> toolbar = rt::make<NSToolbar>(sel::initWithIdentifier, "Compose"_ns);
  int savedVersion_ = SystemVersion::minor();
};

}  // namespace

// The item stands second in fresh copies of both lists; notes windows get none before 10.11.
TEST_F(ComposeToolbar, TheItemStandsSecondInBothListsExceptForNotesWindows) {
  struct Row {
    NSInteger version;
    bool notes;
    bool getsItem;
  };
  const Row rows[] = {{9, false, true},  {9, true, false},  {10, false, true},
                      {10, true, false}, {11, false, true}, {12, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.version) + (row.notes ? " notes" : ""));
    ComposeWindow window = composeWindowOf(row.version, row.notes);
    id defaults = sel::toolbarDefaultItemIdentifiers(window.toolbarDelegate, toolbar);
    id allowed = sel::toolbarAllowedItemIdentifiers(window.toolbarDelegate, toolbar);
    using Texts = std::vector<std::string>;
    const Texts withItem = {"A", "Deferro", "B", "C"}, without = {"A", "B", "C"};
    const Texts allowedWithItem = {"A", "Deferro", "B", "C", "D"},
                allowedWithout = {"A", "B", "C", "D"};
    EXPECT_EQ(textsOf(defaults), row.getsItem ? withItem : without);
    EXPECT_EQ(textsOf(allowed), row.getsItem ? allowedWithItem : allowedWithout);
    EXPECT_EQ(textsOf(window.toolbarDelegate->defaultIdentifiers), (Texts{"A", "B", "C"}))
        << "the host's own list is left as it was";
    EXPECT_EQ(textsOf(window.toolbarDelegate->allowedIdentifiers), (Texts{"A", "B", "C", "D"}));
  }
  ComposeWindow empty = composeWindowOf(10);
  empty.toolbarDelegate->defaultIdentifiers = NSMutableArray::make();
  EXPECT_EQ(textsOf(sel::toolbarDefaultItemIdentifiers(empty.toolbarDelegate, toolbar)),
            std::vector<std::string>{"Deferro"});
}

// The same item whether it goes into the toolbar or the palette, aimed at what carries deferro:
// (10.11: the window controller's compose view controller); other identifiers are the host's.
TEST_F(ComposeToolbar, TheFactoryMakesTheItemAndLeavesOtherIdentifiersToTheHost) {
  const std::string expected =
      "BorderlessToolbarItem Deferro label Deferro palette Deferro tip Send this email later | "
      "frame 0 0 42 25 bezel 11 position 1 image yes template 1 scaling 0 | action deferro: "
      "enabled 1 | menu Deferro deferro: '' same target";
  for (NSInteger version : releases) {
    SCOPED_TRACE(version);
    ComposeWindow window = composeWindowOf(version);
    for (BOOL inserted : {YES, NO}) {
      NSToolbarItem* item = itemFor(window, "Deferro", inserted);
      ASSERT_TRUE(item);
      EXPECT_EQ(describe(item), expected);
      EXPECT_EQ(sel::target(item), window.editor.get());
    }
    EXPECT_TRUE(window.toolbarDelegate->itemRequests.empty());
    for (BOOL inserted : {YES, NO}) {
      NSToolbarItem* item = itemFor(window, "A", inserted);
      ASSERT_FALSE(window.toolbarDelegate->itemRequests.empty());
      const auto& request = window.toolbarDelegate->itemRequests.back();
      EXPECT_EQ(request.identifier, "A");
      EXPECT_EQ(request.willBeInserted, inserted);
      EXPECT_EQ(item, request.item);
    }
  }
  ProcessSettings::setPreferredLanguages({"de"});
  NSToolbarItem* german = itemFor(composeWindowOf(10), "Deferro", YES);
  EXPECT_EQ(toUTF8(sel::label(german)), "Deferro \u2013 später senden");
  EXPECT_EQ(toUTF8(sel::toolTip(german)), "Diese E-Mail später senden");
}

TEST_F(ComposeToolbar, TheItemIsEnabledExactlyWhenSendWouldBeAndOtherItemsAsTheHostSays) {
  for (NSInteger version : releases) {
    SCOPED_TRACE(version);
    ComposeWindow window = composeWindowOf(version);
    NSToolbarItem* item = itemFor(window, "Deferro", YES);
    for (BOOL canSend : {NO, YES, NO}) {
      window.editor->sendEnabled = canSend;
      sel::validate(item);
      EXPECT_EQ(sel::isEnabled(item), canSend);
    }
    window.editor->sendEnabled = YES;
    EXPECT_FALSE(sel::validateToolbarItem(window.editor, itemFor(window, "B", YES)));
    window.editor->sendEnabled = NO;
    EXPECT_TRUE(sel::validateToolbarItem(window.editor, itemFor(window, "A", YES)));
  }
}

// With the toolbar showing text only, the menu form sends deferro: where a click on the button
// does: the dialog opens over the same compose window.
TEST_F(ComposeToolbar, TheMenuFormSchedulesThroughTheSameEditorAsTheButton) {
  for (NSInteger version : releases) {
    SCOPED_TRACE(version);
    ComposeWindow window = composeWindowOf(version);
    NSToolbarItem* item = itemFor(window, "Deferro", YES);
    std::vector<id> askedOver;
    for (int use = 0; use < 2; ++use)
      driver()
          .then([&](NSWindow* panel) { askedOver.push_back(sel::sheetParent(panel)); })
          .then(UIDriver::clicking("Cancel"_ns));
    UIDriver::clickToolbarItem(item);
    UIDriver::chooseMenuForm(item);
    EXPECT_EQ(askedOver, (std::vector<id>{window.window, window.window}));
  }
}

// In a process of its own, since the item class, once defined, stays for the process.
TEST(ComposeToolbarWithoutItemClass, TheFactoryMakesNoItemAndTheListsStillNameIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing_support::actAsRelease(10);
        ComposeWindow window = testing_support::openComposeWindow();
        SystemLog::shared().clear();
        auto toolbar = rt::make<NSToolbar>(sel::initWithIdentifier, "Compose"_ns);
        id item = sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar(
            window.toolbarDelegate, toolbar, "Deferro"_ns, YES);
        std::vector<std::string> defaults =
            textsOf(sel::toolbarDefaultItemIdentifiers(window.toolbarDelegate, toolbar));
        std::fprintf(
            stderr, "item %s, second %s, warnings %zu\n", item ? "made" : "none",
            defaults.at(1).c_str(),
            testing_support::logged("WARNING: Could not find a class for BorderlessToolbarItem"));
        std::fflush(stderr);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "item none, second Deferro, warnings 1");
}
