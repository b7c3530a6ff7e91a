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
#include "tests/support/FaultWatch.h"

namespace {
namespace fixture {
inline constexpr rt::Selector<"schedule:", void(id)> schedule;
}  // namespace fixture
}  // namespace

namespace {

struct MenuTarget : NSObject {
  DEFERRO_OBJECT(MenuTarget, NSObject);
  int performed = 0;
  id lastSender = nil;
  void schedule(id sender) {
    ++performed;
    lastSender = sender;
  }
};

// Answers validateMenuItem:, as an application does for the items it owns.
struct ValidatingTarget : MenuTarget {
  DEFERRO_OBJECT(ValidatingTarget, MenuTarget);
  BOOL allow = NO;
  std::vector<id> asked;
  BOOL validateMenuItem(id item) {
    asked.push_back(item);
    return allow;
  }
};

template <class T>
rt::Ref<T> make() {
  return rt::adopt(rt::cast<T>(sel::new_(T::classObject())));
}

constexpr NSUInteger shiftOptionCommand = NSShiftKeyMask | NSAlternateKeyMask | NSCommandKeyMask;

class KeyEquivalents : public ::testing::Test {
 protected:
  void SetUp() override {
    NSMenu* top = mainMenu.get();
    for (const char* title : {"Mail", "File", "Edit", "View", "Mailbox", "Message"}) {
      auto submenu = make<NSMenu>();
      id item = sel::addItemWithTitle_action_keyEquivalent(top, NSString::make(title).get(),
                                                           SEL{nullptr}, ""_ns);
      sel::setSubmenu_forItem(top, submenu.get(), item);
    }
    messageMenu = sel::submenu(sel::itemAtIndex(top, 5));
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
        messageMenu, "Schedule"_ns, fixture::schedule.sel(), "d"_ns, 1));
    sel::setKeyEquivalentModifierMask(item, shiftOptionCommand);
    sel::setTarget(item, target);
    return item;
  }

  BOOL press(NSUInteger mask = shiftOptionCommand) {
    return NSApplication::shared()->performKeyEquivalent("d"_ns, mask);
  }

  rt::Ref<NSMenu> mainMenu = make<NSMenu>();
  NSMenu* messageMenu = nullptr;
};

TEST_F(KeyEquivalents, TargetsValidationDecidesWhetherTheItemIsPerformed) {
  auto target = make<ValidatingTarget>();
  NSMenuItem* item = insertItem(target.get());

  EXPECT_FALSE(press());
  EXPECT_EQ(target->performed, 0);
  ASSERT_EQ(target->asked.size(), 1u);
  EXPECT_EQ(target->asked[0], item);
  EXPECT_FALSE(item->isEnabled());
  // Choosing it from the menu is validated the same way.
  EXPECT_FALSE(UIDriver::choose(item));
  EXPECT_EQ(target->performed, 0);

  target->allow = YES;
  EXPECT_TRUE(press());
  EXPECT_EQ(target->performed, 1);
  EXPECT_EQ(target->lastSender, item);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(UIDriver::choose(item));
  EXPECT_EQ(target->performed, 2);
}

TEST_F(KeyEquivalents, WithoutValidateMenuItemTheItemIsEnabledWhenItsActionIsAnswered) {
  auto answering = make<MenuTarget>();
  auto deaf = make<NSObject>();
  NSMenuItem* item = insertItem(answering.get());
  EXPECT_TRUE(press());
  EXPECT_EQ(answering->performed, 1);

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
  EXPECT_EQ(answering->performed, 2);
}

TEST_F(KeyEquivalents, OnlyTheExactModifierKeysMatch) {
  auto target = make<MenuTarget>();
  insertItem(target.get());
  struct Case {
    NSUInteger mask;
    bool performed;
  };
  for (Case c : {Case{NSCommandKeyMask, false}, Case{NSShiftKeyMask | NSCommandKeyMask, false},
                 Case{shiftOptionCommand | NSControlKeyMask, false},
                 // Bits below the device-independent ones (which side's key) do not count.
                 Case{shiftOptionCommand | 0x2, true}, Case{shiftOptionCommand, true}}) {
    int before = target->performed;
    EXPECT_EQ(press(c.mask), c.performed) << c.mask;
    EXPECT_EQ(target->performed - before, c.performed ? 1 : 0) << c.mask;
  }
}

TEST_F(KeyEquivalents, UpdateAppliesValidationToEveryItemOfAnAutoenablingMenu) {
  auto target = make<ValidatingTarget>();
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
  auto menu = make<NSMenu>();
  testing_support::ExpectFaults faults;
  EXPECT_EQ(sel::itemAtIndex(menu.get(), 0), nil);
  EXPECT_EQ(sel::insertItemWithTitle_action_keyEquivalent_atIndex(menu.get(), "x"_ns, SEL{nullptr},
                                                                  ""_ns, 2),
            nil);
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_EQ(menu->numberOfItems(), 0);
}

}  // namespace

DEFERRO_IMPLEMENT(MenuTarget, NSObject) {
  c.method<&MenuTarget::schedule>(fixture::schedule);
}
DEFERRO_IMPLEMENT(ValidatingTarget, MenuTarget) {
  c.method<&ValidatingTarget::validateMenuItem>(sel::validateMenuItem);
}
