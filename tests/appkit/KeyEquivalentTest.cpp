// Key equivalents reach their item through the main menu and its submenus, and an item is
// performed only when validation enables it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using control_tests::ControlActionRecorder;

namespace {

// Answers validateMenuItem:, as an application does for the items it owns.
struct ValidatingTarget : ControlActionRecorder {
  DEFERRO_OBJECT(ValidatingTarget, ControlActionRecorder);
  BOOL allow = NO;
  std::vector<id> asked;
  BOOL validateMenuItem(id item) {
    asked.push_back(item);
    return allow;
  }
};

constexpr NSUInteger shiftOptionCommand = NSShiftKeyMask | NSAlternateKeyMask | NSCommandKeyMask;

class KeyEquivalents : public ::testing::Test {
 protected:
  void SetUp() override {
    NSMenu* top = mainMenu.get();
    for (const char* title : {"Mail", "File", "Edit", "View", "Mailbox", "Message"}) {
      auto submenu = rt::make<NSMenu>();
      id item = sel::addItemWithTitle_action_keyEquivalent(top, NSString::make(title).get(),
                                                           nullptr, ""_ns);
      sel::setSubmenu_forItem(top, submenu, item);
    }
    id messageItem = sel::itemAtIndex(top, 5);
    messageMenu = sel::submenu(messageItem);
    sel::addItemWithTitle_action_keyEquivalent(messageMenu, "Send Again"_ns, "sendAgain:"_sel,
                                               "d"_ns);
    NSApplication::shared()->setMainMenu(mainMenu.get());
  }
  void TearDown() override {
    NSApplication::shared()->setMainMenu(nullptr);
    NSApplication::shared()->setDelegate(nil);
  }

  // The scheduling item as a plug-in inserts it: the second entry of the sixth menu.
  NSMenuItem* insertItem(id target) {
    auto* item = rt::cast<NSMenuItem>(sel::insertItemWithTitle_action_keyEquivalent_atIndex(
        messageMenu, "Schedule"_ns, control_tests::clicked.sel(), "d"_ns, 1));
    sel::setKeyEquivalentModifierMask(item, shiftOptionCommand);
    sel::setTarget(item, target);
    return item;
  }

  BOOL press(NSUInteger mask = shiftOptionCommand) {
    return NSApplication::shared()->performKeyEquivalent("d"_ns, mask);
  }

  rt::Ref<NSMenu> mainMenu = rt::make<NSMenu>();
  NSMenu* messageMenu = nullptr;
};

TEST_F(KeyEquivalents, TargetsValidationDecidesWhetherTheItemIsPerformed) {
  auto target = rt::make<ValidatingTarget>();
  NSMenuItem* item = insertItem(target.get());

  EXPECT_FALSE(press());
  EXPECT_TRUE(target->senders.empty());
  ASSERT_EQ(target->asked.size(), 1u);
  EXPECT_EQ(target->asked[0], item);
  EXPECT_FALSE(item->isEnabled());
  // Choosing it from the menu is validated the same way.
  EXPECT_FALSE(UIDriver::choose(item));
  EXPECT_TRUE(target->senders.empty());

  target->allow = YES;
  EXPECT_TRUE(press());
  EXPECT_EQ(target->senders, std::vector<id>{item});
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(UIDriver::choose(item));
  EXPECT_EQ(target->senders.size(), 2u);
}

TEST_F(KeyEquivalents, WithoutValidateMenuItemTheItemIsEnabledWhenItsActionIsAnswered) {
  auto answering = control_tests::makeRecorder();
  auto deaf = rt::make<NSObject>();
  NSMenuItem* item = insertItem(answering.get());
  EXPECT_TRUE(press());
  EXPECT_EQ(answering->senders.size(), 1u);

  // A target that does not answer the action disables the item; nothing is sent to it, so
  // there is no unknown-selector fault either.
  item->setTarget(deaf.get());
  EXPECT_FALSE(press());
  EXPECT_FALSE(item->isEnabled());

  // With a nil target the responder chain decides: nothing answers, until the application's
  // delegate does.
  item->setTarget(nil);
  EXPECT_FALSE(press());
  NSApplication::shared()->setDelegate(answering.get());
  EXPECT_TRUE(press());
  EXPECT_EQ(answering->senders.size(), 2u);
}

TEST_F(KeyEquivalents, OnlyTheExactModifierKeysMatch) {
  auto target = control_tests::makeRecorder();
  insertItem(target.get());
  struct Case {
    const char* name;
    NSUInteger mask;
    bool performed;
  };
  const Case cases[] = {
      {"command alone", NSCommandKeyMask, false},
      {"one modifier short", NSShiftKeyMask | NSCommandKeyMask, false},
      {"one modifier more", shiftOptionCommand | NSControlKeyMask, false},
      // Bits below the device-independent ones (which side's key) do not count.
      {"with a device-dependent bit", shiftOptionCommand | 0x2, true},
      {"exactly the item's", shiftOptionCommand, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t before = target->senders.size();
    EXPECT_EQ(press(c.mask), c.performed);
    EXPECT_EQ(target->senders.size() - before, c.performed ? 1u : 0u);
  }
}

TEST_F(KeyEquivalents, UpdateAppliesValidationToEveryItemOfAnAutoenablingMenu) {
  auto target = rt::make<ValidatingTarget>();
  NSMenuItem* item = insertItem(target.get());
  auto* other = rt::cast<NSMenuItem>(sel::itemAtIndex(messageMenu, 0));
  mainMenu->update();
  EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(other->isEnabled()) << "nothing answers sendAgain:";

  // A menu that does not enable its items itself keeps the flags it is given.
  messageMenu->setAutoenablesItems(NO);
  item->setEnabled(YES);
  EXPECT_TRUE(press());
  EXPECT_TRUE(target->asked.size() == 1) << "validation is not asked in a manual menu";
}

TEST(NSMenu, IndexesOutOfRangeAreFaultsNotCrashes) {
  auto menu = rt::make<NSMenu>();
  testing_support::ExpectFaults faults;
  EXPECT_EQ(sel::itemAtIndex(menu, 0), nil);
  EXPECT_EQ(sel::insertItemWithTitle_action_keyEquivalent_atIndex(menu, "x"_ns, nullptr, ""_ns, 2),
            nil);
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_EQ(menu->numberOfItems(), 0);
}

}  // namespace

DEFERRO_IMPLEMENT(ValidatingTarget, ControlActionRecorder) {
  c.method<&ValidatingTarget::validateMenuItem>(sel::validateMenuItem);
}
