// The view tree: a view has at most one superview, and a whole tree learns the window it is in.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using control_tests::makeView;

namespace {

// Builds small view trees and checks the links that adding, moving and removing a view must keep
// in step: the subview list, the superview, the next responder and the window. WindowWatcher logs
// its window each time it is told of a move, so a test can check the order and number of notices
// as well as the final state. Illegal nesting is expected to raise faults and leave the tree as it
// was. NSBox adds a level of its own, a content view between the box and what is put inside it.
struct WindowWatcher : NSView {
  DEFERRO_OBJECT(WindowWatcher, NSView);
  std::vector<id> windows;
  void viewDidMoveToWindow() { windows.push_back(sel::window(this)); }
};

std::size_t subviewCount(id view) {
  return sel::count(sel::subviews(view));
}

}  // namespace

DEFERRO_IMPLEMENT(WindowWatcher, NSView) {
  c.method<&WindowWatcher::viewDidMoveToWindow>(sel::viewDidMoveToWindow);
}

TEST(View, AddingAViewElsewhereTakesItFromItsOldSuperview) {
  auto first = makeView<NSView>();
  auto second = makeView<NSView>();
  auto child = makeView<NSView>(NSMakeRect(5, 6, 30, 40));
  sel::addSubview(first, child.get());
  // The child is not removed from the first view beforehand; the second add alone must detach it
  // there.
  sel::addSubview(second, child.get());
  EXPECT_EQ(subviewCount(first), 0u);
  EXPECT_EQ(subviewCount(second), 1u);
  EXPECT_EQ(sel::superview(child), second.get());
  EXPECT_EQ(sel::nextResponder(child), second.get());
  // Bounds use the view's own coordinates, so the frame's origin (5, 6) becomes (0, 0) and only
  // the size 30 by 40 carries over.
  EXPECT_EQ(sel::bounds(child), NSMakeRect(0, 0, 30, 40));
  sel::removeFromSuperview(child);
  EXPECT_EQ(subviewCount(second), 0u);
  EXPECT_EQ(sel::superview(child), nil);
}

TEST(View, AViewCannotBecomeItsOwnDescendant) {
  auto outer = makeView<NSView>();
  auto inner = makeView<NSView>();
  sel::addSubview(outer, inner.get());
  testing_support::ExpectFaults faults;
  // outer already holds inner, so this add would close a loop, and the next one would make outer
  // its own parent. Each is refused with one fault.
  sel::addSubview(inner, outer.get());
  sel::addSubview(outer, outer.get());
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_EQ(sel::superview(outer), nil);
  EXPECT_EQ(subviewCount(inner), 0u);
}

TEST(View, TheWholeTreeLearnsItsWindowAndForgetsItWhenTakenOut) {
  auto window = rt::make<NSWindow>();
  auto content = makeView<NSView>();
  auto group = makeView<NSView>();
  auto watcher = makeView<WindowWatcher>();
  // The watcher joins the group while neither is in a window, so the later notice must come down
  // through content and group.
  sel::addSubview(group, watcher.get());
  sel::setContentView(window, content.get());
  sel::addSubview(content, group.get());
  EXPECT_EQ(sel::window(watcher), window.get());
  sel::removeFromSuperview(group);
  EXPECT_EQ(sel::window(watcher), nil);
  // Exactly two entries: one on entering the window and a nil on leaving. Joining the windowless
  // group added none.
  EXPECT_EQ(watcher->windows, (std::vector<id>{window.get(), nil}));
}

TEST(View, ViewWithTagSearchesTheTreeDepthFirst) {
  auto root = makeView<NSView>();
  auto box = makeView<NSBox>(NSMakeRect(0, 0, 200, 100));
  auto inner = makeView<NSView>();
  sel::setTag(inner, 7);
  // The tagged view sits below the box's content view, so the search from root must go down three
  // levels to find it.
  sel::addSubview(sel::contentView(box), inner.get());
  sel::addSubview(root, box.get());
  EXPECT_EQ(sel::viewWithTag(root, 7), inner.get());
  EXPECT_EQ(sel::viewWithTag(root, 8), nil);
}

TEST(View, ABoxsContentViewIsItsSubviewAndANewOneTakesItsPlace) {
  auto box = makeView<NSBox>(NSMakeRect(0, 0, 200, 100));
  EXPECT_EQ(toUTF8(sel::title(box)), "Title");
  id original = sel::contentView(box);
  ASSERT_TRUE(original);
  EXPECT_EQ(sel::superview(original), box.get());
  auto replacement = makeView<NSView>();
  sel::setContentView(box, replacement.get());
  // A count of 1 shows that the original content view was taken out and not merely covered.
  EXPECT_EQ(subviewCount(box), 1u);
  EXPECT_EQ(sel::superview(replacement), box.get());
}
