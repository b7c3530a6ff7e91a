// Views placed by the constraints of their tree: frames in the superview's coordinates, the
// root's size, intrinsic sizes with their priorities, and the faults of constraints that
// cannot be used.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using control_tests::makeView;

namespace {

id constraints(const char* format, id views, id metrics = nil, NSUInteger options = 0) {
  return sel::constraintsWithVisualFormat_options_metrics_views(
      NSLayoutConstraint::classObject(), NSString::make(format).get(), options, metrics, views);
}

// A view placed by constraints inside `superview`.
template <class T = NSView>
rt::Ref<T> placedIn(NSView* superview, NSRect frame = NSRect{}) {
  auto view = makeView<T>(frame);
  sel::setTranslatesAutoresizingMaskIntoConstraints(view, NO);
  sel::addSubview(superview, view.get());
  return view;
}

// A view that answers a fixed intrinsic size.
struct SizedView : NSView {
  DEFERRO_OBJECT(SizedView, NSView);
  NSSize size{NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric};
  NSSize intrinsicContentSize() const { return size; }
};

struct FlippedView : NSView {
  DEFERRO_OBJECT(FlippedView, NSView);
  BOOL isFlipped() const { return YES; }
};

}  // namespace

DEFERRO_IMPLEMENT(SizedView, NSView) {
  c.method<&SizedView::intrinsicContentSize>(sel::intrinsicContentSize);
}
DEFERRO_IMPLEMENT(FlippedView, NSView) {
  c.method<&FlippedView::isFlipped>(sel::isFlipped);
}

TEST(Layout, AButtonPinnedInsideTheRightEndOfATwentyTwoPointControl) {
  auto control = makeView<NSDatePicker>(NSMakeRect(40, 30, 160, 22));
  auto button = placedIn<NSButton>(control.get());
  auto views = NSDictionary::make({{"showPopoverButton"_ns, button.get()}});
  sel::addConstraints(control, constraints("H:|-(>=70)-[showPopoverButton(16)]-(3)-|", views));
  sel::addConstraints(control, constraints("V:|-(3)-[showPopoverButton(16)]-(3)-|", views));
  sel::layoutSubtreeIfNeeded(control);
  EXPECT_EQ(sel::frame(button), NSMakeRect(141, 3, 16, 16));
  EXPECT_EQ(sel::frame(control), NSMakeRect(40, 30, 160, 22));
  EXPECT_FALSE(sel::needsLayout(control));
}

TEST(Layout, APickerFiveInsideA400By180ViewFollowsItsSizeConstraints) {
  auto view = makeView<NSView>(NSMakeRect(0, 0, 400, 180));
  auto picker = placedIn<NSDatePicker>(view.get(), NSMakeRect(0, 0, 400, 150));
  auto views = NSDictionary::make({{"_datePicker"_ns, picker.get()}});
  auto width = NSLayoutConstraint::make(picker.get(), NSLayoutAttributeWidth,
                                        NSLayoutRelationEqual, nil,
                                        NSLayoutAttributeNotAnAttribute, 1, 278);
  auto height = NSLayoutConstraint::make(picker.get(), NSLayoutAttributeHeight,
                                         NSLayoutRelationEqual, nil,
                                         NSLayoutAttributeNotAnAttribute, 1, 148);
  sel::addConstraint(view, width.get());
  sel::addConstraint(view, height.get());
  sel::addConstraints(view, constraints("H:|-5-[_datePicker]-5-|", views));
  sel::addConstraints(view, constraints("V:|-5-[_datePicker]-5-|", views));

  EXPECT_EQ(sel::fittingSize(view), NSMakeSize(288, 158));
  SystemLog::shared().clear();
  sel::layoutSubtreeIfNeeded(view);
  // The root gives way to required constraints, as a window does to its content.
  EXPECT_EQ(sel::frame(view), NSMakeRect(0, 0, 288, 158));
  EXPECT_EQ(sel::frame(picker), NSMakeRect(5, 5, 278, 148));
  EXPECT_TRUE(SystemLog::shared().lines().empty());

  // New size constraints, as each showing makes them.
  sel::removeConstraint(view, width.get());
  sel::removeConstraint(view, height.get());
  sel::addConstraint(view, NSLayoutConstraint::make(picker.get(), NSLayoutAttributeWidth,
                                                    NSLayoutRelationEqual, nil,
                                                    NSLayoutAttributeNotAnAttribute, 1, 122)
                               .get());
  sel::addConstraint(view, NSLayoutConstraint::make(picker.get(), NSLayoutAttributeHeight,
                                                    NSLayoutRelationEqual, nil,
                                                    NSLayoutAttributeNotAnAttribute, 1, 123)
                               .get());
  sel::layoutSubtreeIfNeeded(view);
  EXPECT_EQ(sel::frame(picker), NSMakeRect(5, 5, 122, 123));
  EXPECT_EQ(sel::frame(view).size, NSMakeSize(132, 133));
}
