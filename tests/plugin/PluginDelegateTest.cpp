// The plug-in delegate: the host version it answers, its one instance, and the menu item that
// making the instance puts into the host's Message menu.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "tests/support/MenuBars.h"

using testing_support::menuBar;

namespace {

// The class is looked up by name at run time, and the result serves as receiver for class methods
// and as the class to instantiate.
Class delegateClass() {
  return rt::lookUpClass("VTDeferroPluginDelegate");
}

class PluginDelegate : public testing::Test {
 protected:
  // The application object is shared between tests, so the menu bar is removed before and after
  // each one, and no test sees the bar of another.
  void SetUp() override { NSApplication::shared()->setMainMenu(nullptr); }
  void TearDown() override { NSApplication::shared()->setMainMenu(nullptr); }

  // Indexes start at 0, so 5 is the sixth menu of the bar.
  NSMenu* messageMenu(NSMenu* bar) { return sel::submenu(sel::itemAtIndex(bar, 5)); }
};

}  // namespace

TEST_F(PluginDelegate, TheSharedInstanceIsMadeOnceAndPutsTheItemSecondInTheMessageMenu) {
  auto bar = menuBar(9);
  // The bar must be in place before the delegate is first asked for, because the item is added
  // while the instance is made.
  NSApplication::shared()->setMainMenu(bar);
  id first = sel::sharedDelegate(delegateClass());
  id second = sel::sharedDelegate(delegateClass());
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);

  NSMenu* menu = messageMenu(bar);
  // Each menu of the bar starts with two items, so 3 means that one was added and that the second
  // request added no other.
  ASSERT_EQ(sel::numberOfItems(menu), 3);
  id item = sel::itemAtIndex(menu, 1);
  EXPECT_EQ(toUTF8(sel::title(item)), "Deferro");
  EXPECT_EQ(sel::action(item), sel::deferro.sel());
  EXPECT_EQ(toUTF8(sel::keyEquivalent(item)), "d");
  EXPECT_EQ(sel::keyEquivalentModifierMask(item), 1703936u);
  EXPECT_EQ(sel::target(item), NSApplication::shared());
  EXPECT_EQ(sel::tag(item), 441644);
  // The other menus are untouched.
  for (NSInteger m : {0, 4, 6, 8})
    EXPECT_EQ(sel::numberOfItems(sel::submenu(sel::itemAtIndex(bar, m))), 2);
}

// A host whose menu bar has no sixth menu, or whose sixth menu is empty, still gets a delegate.
TEST_F(PluginDelegate, AShortMenuBarGetsNoItemAndAnEmptyMessageMenuGetsItFirst) {
  auto shortBar = menuBar(5);
  NSApplication::shared()->setMainMenu(shortBar);
  // This makes a new instance directly instead of asking for the shared one, so the menu code runs
  // again whatever earlier tests did.
  auto delegate = rt::make<NSObject>(delegateClass());
  EXPECT_TRUE(delegate);
  for (NSInteger m = 0; m < 5; ++m)
    EXPECT_EQ(sel::numberOfItems(sel::submenu(sel::itemAtIndex(shortBar, m))), 2);

  auto bar = menuBar(9);
  sel::removeAllItems(messageMenu(bar));
  NSApplication::shared()->setMainMenu(bar);
  auto another = rt::make<NSObject>(delegateClass());
  // An empty menu has no second place, so the item goes to index 0.
  ASSERT_EQ(sel::numberOfItems(messageMenu(bar)), 1);
  EXPECT_EQ(sel::tag(sel::itemAtIndex(messageMenu(bar), 0)), 441644);
}

TEST(PluginDelegateVersion, TheHostVersionIsAskedAtEveryCall) {
  int saved = SystemVersion::minor();
  // The values go up and then down, so an answer remembered from an earlier call would fail.
  for (int minor : {9, 11, 7}) {
    SystemVersion::setMinor(minor);
    EXPECT_EQ(sel::systemVersionMinor(delegateClass()), minor);
  }
  // The version is process-wide state and is put back for the tests that follow.
  SystemVersion::setMinor(saved);
}
