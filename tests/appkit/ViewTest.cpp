// The view tree: a view has at most one superview, and a whole tree learns the window it is in.
#include <gtest/gtest.h>

#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using control_tests::makeView;

namespace {

struct WindowWatcher : NSView {
  DEFERRO_OBJECT(WindowWatcher, NSView);
  std::vector<id> windows;
  void viewDidMoveToWindow() { windows.push_back(rt::msg<id>(this, "window"_sel)); }
};

std::size_t subviewCount(id view) {
  return rt::msg<NSUInteger>(rt::msg<id>(view, "subviews"_sel), "count"_sel);
}

}  // namespace

DEFERRO_IMPLEMENT(WindowWatcher, NSView) {
  c.method<&WindowWatcher::viewDidMoveToWindow>("viewDidMoveToWindow");
}

TEST(View, AddingAViewElsewhereTakesItFromItsOldSuperview) {
  auto first = makeView<NSView>();
  auto second = makeView<NSView>();
  auto child = makeView<NSView>(NSMakeRect(5, 6, 30, 40));
  rt::msg<void>(first, "addSubview:"_sel, child.get());
  rt::msg<void>(second, "addSubview:"_sel, child.get());
  EXPECT_EQ(subviewCount(first), 0u);
  EXPECT_EQ(subviewCount(second), 1u);
  EXPECT_EQ(rt::msg<id>(child, "superview"_sel), second.get());
  EXPECT_EQ(rt::msg<id>(child, "nextResponder"_sel), second.get());
  EXPECT_EQ(rt::msg<NSRect>(child, "bounds"_sel), NSMakeRect(0, 0, 30, 40));
  rt::msg<void>(child, "removeFromSuperview"_sel);
  EXPECT_EQ(subviewCount(second), 0u);
  EXPECT_EQ(rt::msg<id>(child, "superview"_sel), nil);
}

TEST(View, AViewCannotBecomeItsOwnDescendant) {
  auto outer = makeView<NSView>();
  auto inner = makeView<NSView>();
  rt::msg<void>(outer, "addSubview:"_sel, inner.get());
  testing_support::ExpectFaults faults;
  rt::msg<void>(inner, "addSubview:"_sel, outer.get());
  rt::msg<void>(outer, "addSubview:"_sel, outer.get());
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_EQ(rt::msg<id>(outer, "superview"_sel), nil);
  EXPECT_EQ(subviewCount(inner), 0u);
}

TEST(View, TheWholeTreeLearnsItsWindowAndForgetsItWhenTakenOut) {
  auto window = rt::adopt(rt::msg<NSWindow*>(NSWindow::classObject(), "new"_sel));
  auto content = makeView<NSView>();
  auto group = makeView<NSView>();
  auto watcher = makeView<WindowWatcher>();
  rt::msg<void>(group, "addSubview:"_sel, watcher.get());
  rt::msg<void>(window, "setContentView:"_sel, content.get());
  rt::msg<void>(content, "addSubview:"_sel, group.get());
  EXPECT_EQ(rt::msg<id>(watcher, "window"_sel), window.get());
  rt::msg<void>(group, "removeFromSuperview"_sel);
  EXPECT_EQ(rt::msg<id>(watcher, "window"_sel), nil);
  EXPECT_EQ(watcher->windows, (std::vector<id>{window.get(), nil}));
}

TEST(View, ViewWithTagSearchesTheTreeDepthFirst) {
  auto root = makeView<NSView>();
  auto box = makeView<NSBox>(NSMakeRect(0, 0, 200, 100));
  auto inner = makeView<NSView>();
  rt::msg<void>(inner, "setTag:"_sel, 7L);
  rt::msg<void>(rt::msg<id>(box, "contentView"_sel), "addSubview:"_sel, inner.get());
  rt::msg<void>(root, "addSubview:"_sel, box.get());
  EXPECT_EQ(rt::msg<id>(root, "viewWithTag:"_sel, 7L), inner.get());
  EXPECT_EQ(rt::msg<id>(root, "viewWithTag:"_sel, 8L), nil);
}

TEST(View, ABoxsContentViewIsItsSubviewAndANewOneTakesItsPlace) {
  auto box = makeView<NSBox>(NSMakeRect(0, 0, 200, 100));
  EXPECT_EQ(toUTF8(rt::msg<id>(box, "title"_sel)), "Title");
  id original = rt::msg<id>(box, "contentView"_sel);
  ASSERT_TRUE(original);
  EXPECT_EQ(rt::msg<id>(original, "superview"_sel), box.get());
  auto replacement = makeView<NSView>();
  rt::msg<void>(box, "setContentView:"_sel, replacement.get());
  EXPECT_EQ(subviewCount(box), 1u);
  EXPECT_EQ(rt::msg<id>(replacement, "superview"_sel), box.get());
}
