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

// Builds small view trees, adds constraints to them, runs a layout pass from the root and compares
// the frames that come out. Most constraints are written in the visual format language, where a
// dictionary maps the names in the format to views; the rest are made one by one. A view made by
// placedIn is positioned by constraints alone, while a plain subview keeps its frame and the
// others arrange themselves around it. Adding or changing a constraint moves nothing until the
// next pass. Frames count upwards from the bottom edge unless the superview is flipped, so
// distances from the top have to be converted.
id constraints(const char* format, id views, id metrics = nil, NSUInteger options = 0) {
  return sel::constraintsWithVisualFormat_options_metrics_views(
      NSLayoutConstraint::classObject(), NSString::make(format).get(), options, metrics, views);
}

// A view placed by constraints inside `superview`.
template <class T = NSView>
rt::Ref<T> placedIn(NSView* superview, NSRect frame = NSRect{}) {
  auto view = makeView<T>(frame);
  // Without this the view would be held by its frame, and that would compete with the constraints
  // the tests give it.
  sel::setTranslatesAutoresizingMaskIntoConstraints(view, NO);
  sel::addSubview(superview, view.get());
  return view;
}

// A view that answers a fixed intrinsic size.
struct SizedView : NSView {
  DEFERRO_OBJECT(SizedView, NSView);
  // Starts with no intrinsic size on either axis, so a test sets just the axis it is about.
  NSSize size{NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric};
  // Reads the field at the time of the call. Writing the field tells the layout nothing, and a
  // later test depends on that.
  NSSize intrinsicContentSize() const { return size; }
};

struct FlippedView : NSView {
  DEFERRO_OBJECT(FlippedView, NSView);
  // Puts the origin of the view's coordinates at the top edge, so its subviews' y values grow
  // downwards.
  BOOL isFlipped() const { return YES; }
};

}  // namespace

DEFERRO_IMPLEMENT(SizedView, NSView) {
  // Ties the selector to the method, so that the layout gets this answer when it sends the message
  // to the view.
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
  // The heights add up to 3 + 16 + 3 = 22, exactly the control's own height, so the control has no
  // reason to change size.
  sel::addConstraints(control, constraints("V:|-(3)-[showPopoverButton(16)]-(3)-|", views));
  sel::layoutSubtreeIfNeeded(control);
  // Relative to the control, whose own origin plays no part: x is 160 - 3 - 16 = 141, which also
  // satisfies the gap of at least 70 on the left.
  EXPECT_EQ(sel::frame(button), NSMakeRect(141, 3, 16, 16));
  EXPECT_EQ(sel::frame(control), NSMakeRect(40, 30, 160, 22));
  EXPECT_FALSE(sel::needsLayout(control));
}

TEST(Layout, APickerFiveInsideA400By180ViewFollowsItsSizeConstraints) {
  auto view = makeView<NSView>(NSMakeRect(0, 0, 400, 180));
  auto picker = placedIn<NSDatePicker>(view.get(), NSMakeRect(0, 0, 400, 150));
  auto views = NSDictionary::make({{"_datePicker"_ns, picker.get()}});
  auto width = NSLayoutConstraint::make(picker.get(), NSLayoutAttributeWidth, NSLayoutRelationEqual,
                                        nil, NSLayoutAttributeNotAnAttribute, 1, 278);
  auto height =
      NSLayoutConstraint::make(picker.get(), NSLayoutAttributeHeight, NSLayoutRelationEqual, nil,
                               NSLayoutAttributeNotAnAttribute, 1, 148);
  // The size constraints of the picker are held by its superview, so they must be removed from
  // there later too.
  sel::addConstraint(view, width.get());
  sel::addConstraint(view, height.get());
  sel::addConstraints(view, constraints("H:|-5-[_datePicker]-5-|", views));
  sel::addConstraints(view, constraints("V:|-5-[_datePicker]-5-|", views));

  // The picker's size plus 5 points on both sides: 278 + 10 by 148 + 10. The view is still 400 by
  // 180 here, which does not count towards the smallest size.
  EXPECT_EQ(sel::fittingSize(view), NSMakeSize(288, 158));
  // Emptied just before the pass, so that the check below sees only what this pass reports.
  SystemLog::shared().clear();
  sel::layoutSubtreeIfNeeded(view);
  // The root gives way to required constraints, as a window does to its content.
  EXPECT_EQ(sel::frame(view), NSMakeRect(0, 0, 288, 158));
  EXPECT_EQ(sel::frame(picker), NSMakeRect(5, 5, 278, 148));
  EXPECT_TRUE(SystemLog::shared().lines().empty());

  // New size constraints, as each showing makes them.
  sel::removeConstraint(view, width.get());
  sel::removeConstraint(view, height.get());
  sel::addConstraint(
      view, NSLayoutConstraint::make(picker.get(), NSLayoutAttributeWidth, NSLayoutRelationEqual,
                                     nil, NSLayoutAttributeNotAnAttribute, 1, 122)
                .get());
  sel::addConstraint(
      view, NSLayoutConstraint::make(picker.get(), NSLayoutAttributeHeight, NSLayoutRelationEqual,
                                     nil, NSLayoutAttributeNotAnAttribute, 1, 123)
                .get());
  sel::layoutSubtreeIfNeeded(view);
  EXPECT_EQ(sel::frame(picker), NSMakeRect(5, 5, 122, 123));
  // The root follows its content again: 122 + 10 by 123 + 10.
  EXPECT_EQ(sel::frame(view).size, NSMakeSize(132, 133));
}

TEST(Layout, VerticalFormatsRunFromTheTopEdgeInEitherFlippedness) {
  struct Case {
    bool flipped;
    // The same format for a root 100 high: measured from the bottom the view lies at 100 - 10 - 20
    // = 70, and in a flipped root at 10.
    NSRect expected;
  } cases[] = {{false, NSMakeRect(0, 70, 50, 20)}, {true, NSMakeRect(0, 10, 50, 20)}};
  for (const Case& c : cases) {
    // The first branch is converted to a reference to the base class so that both branches of the
    // conditional have one type.
    auto root = c.flipped ? rt::Ref<NSView>(makeView<FlippedView>(NSMakeRect(0, 0, 50, 100)))
                          : makeView<NSView>(NSMakeRect(0, 0, 50, 100));
    auto a = placedIn(root.get());
    auto views = NSDictionary::make({{"a"_ns, a.get()}});
    sel::addConstraints(root, constraints("V:|-10-[a(20)]", views));
    sel::addConstraints(root, constraints("H:|[a]|", views));
    sel::layoutSubtreeIfNeeded(root);
    EXPECT_EQ(sel::frame(a), c.expected) << c.flipped;
  }
}

TEST(Layout, ViewsThatTranslateTheirFramesStayAndOthersArePlacedAroundThem) {
  auto root = makeView<NSView>(NSMakeRect(0, 0, 300, 100));
  auto fixed = makeView<NSView>(NSMakeRect(10, 20, 100, 30));  // held by its frame
  sel::addSubview(root, fixed.get());
  // Its constraints go on the held view, not on the root, yet the single pass from the root has to
  // apply them as well.
  auto inner = placedIn(fixed.get());  // inside a held view
  auto beside = placedIn(root.get());
  auto views = NSDictionary::make(
      {{"fixed"_ns, fixed.get()}, {"beside"_ns, beside.get()}, {"inner"_ns, inner.get()}});
  sel::addConstraints(root, constraints("H:[fixed]-[beside(50)]", views));
  sel::addConstraints(root, constraints("V:[beside(==fixed)]", views, nil, 0));
  sel::addConstraint(
      root, NSLayoutConstraint::make(beside.get(), NSLayoutAttributeCenterY, NSLayoutRelationEqual,
                                     fixed.get(), NSLayoutAttributeCenterY, 1, 0)
                .get());
  sel::addConstraints(fixed, constraints("H:|-[inner]-|", views));
  sel::addConstraints(fixed, constraints("V:|-5-[inner]-5-|", views));
  sel::layoutSubtreeIfNeeded(root);
  EXPECT_EQ(sel::frame(fixed), NSMakeRect(10, 20, 100, 30));
  // The plain hyphen between siblings stands for 8 points, so x is 10 + 100 + 8 = 118. The height
  // of 30 comes from the equality with the held view, and the equal centres then give the same y
  // of 20.
  EXPECT_EQ(sel::frame(beside), NSMakeRect(118, 20, 50, 30));
  // Against a superview the plain hyphen stands for 20 points, so the width is 100 - 20 - 20 = 60.
  // The height is 30 - 5 - 5 = 20.
  EXPECT_EQ(sel::frame(inner), NSMakeRect(20, 5, 60, 20));
  // No constraint here relates to the root's edges, so its size stays as it was.
  EXPECT_EQ(sel::frame(root), NSMakeRect(0, 0, 300, 100));
}

TEST(Layout, IntrinsicSizesGiveWayByTheirPriorities) {
  // A 100-point label 20 points inside each edge of its root, which holds its size at 500.
  struct Case {
    CGFloat rootWidth;
    // What matters is which side of the root's 500 these fall, low being 250 and high 750. In the
    // first case hugging at 250 loses and the label stretches to 300 - 40 = 260; in the second it
    // wins at 750, and the root shrinks to 100 + 40 = 140.
    NSLayoutPriority hugging, compression;
    CGFloat labelWidth, finalRootWidth;
  } cases[] = {
      {300, NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultHigh, 260, 300},   // stretched
      {300, NSLayoutPriorityDefaultHigh, NSLayoutPriorityDefaultHigh, 100, 140},  // hugs
      {60, NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultHigh, 100, 140},    // resists
      {60, NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultLow, 20, 60},       // squeezed
  };
  for (const Case& c : cases) {
    auto root = makeView<NSView>(NSMakeRect(0, 0, c.rootWidth, 40));
    auto label = placedIn<SizedView>(root.get());
    // Only the width is intrinsic, so the height has no part in the outcome.
    label->size = NSMakeSize(100, NSViewNoIntrinsicMetric);
    sel::setContentHuggingPriority_forOrientation(label, c.hugging,
                                                  NSLayoutConstraintOrientationHorizontal);
    sel::setContentCompressionResistancePriority_forOrientation(
        label, c.compression, NSLayoutConstraintOrientationHorizontal);
    auto views = NSDictionary::make({{"label"_ns, label.get()}});
    sel::addConstraints(root, constraints("H:|-[label]-|", views));
    // The same in every case, 20 + 100 + 20, because the root's present width does not count here.
    // It is asked before the pass, which may change that width.
    EXPECT_EQ(sel::fittingSize(root).width, 140);
    sel::layoutSubtreeIfNeeded(root);
    EXPECT_EQ(sel::frame(label).size.width, c.labelWidth) << c.rootWidth << " " << c.hugging;
    EXPECT_EQ(sel::frame(root).size.width, c.finalRootWidth);
  }
  // A date picker's own size is its fitting size.
  auto picker = makeView<NSDatePicker>();
  sel::setDatePickerStyle(picker, NSClockAndCalendarDatePickerStyle);
  sel::setDatePickerElements(picker, NSYearMonthDayDatePickerElementFlag);
  EXPECT_EQ(sel::intrinsicContentSize(picker), NSMakeSize(139, 148));
  EXPECT_EQ(sel::intrinsicContentSize(makeView<NSView>()),
            NSMakeSize(NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric));
}

TEST(Layout, AConflictInATreeIsLoggedWithTheConstraintsNamed) {
  // A control held at 24 points high cannot also be the 22 that its button's format asks.
  auto window = makeView<NSView>(NSMakeRect(0, 0, 300, 100));
  // Keeps translating its frame, so its height of 24 is as binding as a required constraint. As a
  // subview it cannot give way as the root of a pass does.
  auto control = makeView<NSView>(NSMakeRect(10, 10, 160, 24));
  sel::addSubview(window, control.get());
  auto button = placedIn<NSButton>(control.get());
  auto views = NSDictionary::make({{"b"_ns, button.get()}});
  sel::addConstraints(control, constraints("V:|-(3)-[b(16)]-(3)-|", views));
  // The three passes below are counted by their log lines, one for each pass, so the log has to
  // start empty.
  SystemLog::shared().clear();
  sel::layoutSubtreeIfNeeded(window);
  ASSERT_EQ(SystemLog::shared().lines().size(), 1u);
  // And again on every pass as long as it conflicts, though nothing changed since the last.
  sel::layoutSubtreeIfNeeded(window);
  sel::layoutSubtreeIfNeeded(window);
  ASSERT_EQ(SystemLog::shared().lines().size(), 3u);
  EXPECT_EQ(SystemLog::shared().lines()[2], SystemLog::shared().lines()[0]);
  std::string line = SystemLog::shared().lines()[0];
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // beginning of the line. The constraint that gives way is named first; the two checks that
  // follow accept the others in whatever order they come.
  EXPECT_EQ(line.rfind("Unable to simultaneously satisfy constraints: NSView.bottom == "
                       "NSButton.bottom + 3 conflicts with",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find("NSButton.height == 16"), std::string::npos) << line;
  EXPECT_NE(line.find("NSView height held by its frame"), std::string::npos) << line;
  NSRect frame = sel::frame(button);  // top 3 below, 16 high; as wide as its cell
  // The bottom gap is what gives way: with the top gap and the height kept, y is 24 - 3 - 16 = 5
  // instead of 3.
  EXPECT_EQ(frame, NSMakeRect(0, 5, sel::intrinsicContentSize(button).width, 16));
}

TEST(Layout, ASecondPassFollowsEveryChangeSinceTheFirst) {
  // A 100 by 20 label 8 points right of a view held by its frame, 10 below the top of its root.
  struct Tree {
    rt::Ref<NSView> root = makeView<NSView>(NSMakeRect(0, 0, 300, 100));
    rt::Ref<NSView> fixed = makeView<NSView>(NSMakeRect(10, 50, 100, 30));
    rt::Ref<SizedView> label;
    rt::Ref<NSLayoutConstraint> gap;
    Tree() {
      // Added without switching off the translation of its frame, so it stays put and gives the
      // label a fixed edge at 10 + 100 = 110.
      sel::addSubview(root, fixed.get());
      // This starting frame is deliberately unlike the result, and one case below puts it back to
      // see that the next pass places the label anew.
      label = placedIn<SizedView>(root.get(), NSMakeRect(1, 2, 3, 4));
      label->size = NSMakeSize(100, 20);
      // Kept in a member because one of the cases changes its constant after the first pass.
      gap = NSLayoutConstraint::make(label.get(), NSLayoutAttributeLeft, NSLayoutRelationEqual,
                                     fixed.get(), NSLayoutAttributeRight, 1, 8);
      sel::addConstraint(root, gap.get());
      // Weaker than the label's resistance to compression.
      auto narrow = NSLayoutConstraint::make(label.get(), NSLayoutAttributeWidth,
                                             NSLayoutRelationLessThanOrEqual, nil,
                                             NSLayoutAttributeNotAnAttribute, 1, 60);
      // Lies between the default resistance of 750 and the 100 that a case sets, so that case
      // alone turns the label's width from 100 to 60.
      narrow->setPriority(500);
      sel::addConstraint(root, narrow.get());
      // What gives the root a fitting size.
      for (NSInteger edge : {NSLayoutAttributeRight, NSLayoutAttributeBottom})
        sel::addConstraint(
            root, NSLayoutConstraint::make(label.get(), edge, NSLayoutRelationLessThanOrEqual,
                                           root.get(), edge, 1, -2)
                      .get());
      // Layout constants run downwards from the top even though frames here count upwards: the
      // label's top is 10 below the root's, which makes its y 100 - 10 - 20 = 70.
      sel::addConstraint(
          root, NSLayoutConstraint::make(label.get(), NSLayoutAttributeTop, NSLayoutRelationEqual,
                                         root.get(), NSLayoutAttributeTop, 1, 10)
                    .get());
    }
  };
  struct Case {
    const char* change;
    // A plain function pointer is enough, since the lambdas capture nothing and get the tree to
    // change as their argument.
    void (*apply)(Tree&);
    // The label's frame after the change and one more pass. A gap of 20 gives x = 110 + 20 = 130,
    // the held view moved to 30 gives 30 + 100 + 8 = 138, and a root 120 high gives y = 120 - 10 -
    // 20 = 90.
    NSRect label;
  } cases[] = {
      {"nothing", [](Tree&) {}, NSMakeRect(118, 70, 100, 20)},
      {"the label put back where it was before the first pass",
       [](Tree& t) { sel::setFrame(t.label, NSMakeRect(1, 2, 3, 4)); },
       NSMakeRect(118, 70, 100, 20)},
      {"a constant", [](Tree& t) { sel::setConstant(t.gap, 20); }, NSMakeRect(130, 70, 100, 20)},
      {"an intrinsic size, not announced", [](Tree& t) { t.label->size = NSMakeSize(150, 20); },
       NSMakeRect(118, 70, 150, 20)},
      {"a held frame", [](Tree& t) { sel::setFrame(t.fixed, NSMakeRect(30, 50, 100, 30)); },
       NSMakeRect(138, 70, 100, 20)},
      {"the root's size", [](Tree& t) { sel::setFrame(t.root, NSMakeRect(0, 0, 300, 120)); },
       NSMakeRect(118, 90, 100, 20)},
      {"a compression resistance",
       [](Tree& t) {
         // At 100 the resistance is weaker than the limit of 60 points at priority 500, so the
         // label narrows to 60.
         sel::setContentCompressionResistancePriority_forOrientation(
             t.label, 100, NSLayoutConstraintOrientationHorizontal);
       },
       NSMakeRect(118, 70, 60, 20)},
  };
  for (const Case& c : cases) {
    // After one pass, and after two (the frames the first set read again by the second).
    for (int passes : {1, 2}) {
      // A new tree for each round, so that no change from an earlier round carries over.
      Tree tree;
      // The answer is not used. Asking first makes sure that working out the smallest size does
      // not disturb the passes that follow.
      sel::fittingSize(tree.root);
      for (int pass = 0; pass < passes; ++pass) sel::layoutSubtreeIfNeeded(tree.root);
      // Checked before the change, so that a wrong first pass is not mistaken for a change that
      // was missed.
      EXPECT_EQ(sel::frame(tree.label), NSMakeRect(118, 70, 100, 20)) << c.change;
      c.apply(tree);
      sel::layoutSubtreeIfNeeded(tree.root);
      EXPECT_EQ(sel::frame(tree.label), c.label) << c.change << " after " << passes;
    }
    // The smallest size follows too: what a tree that never had a pass gives.
    Tree tree, fresh;
    // Asked once before the change, so that this tree has an earlier answer it must not repeat,
    // whereas the fresh one is asked for the first time afterwards.
    sel::fittingSize(tree.root);
    c.apply(tree);
    c.apply(fresh);
    EXPECT_EQ(sel::fittingSize(tree.root), sel::fittingSize(fresh.root)) << c.change;
  }
}

TEST(Layout, ConstraintsComeAndGoAndThoseThatCannotBeUsedAreFaults) {
  auto root = makeView<NSView>(NSMakeRect(0, 0, 200, 50));
  auto a = placedIn(root.get(), NSMakeRect(1, 2, 3, 4));
  auto views = NSDictionary::make({{"a"_ns, a.get()}});
  id pinned = constraints("H:|-10-[a]-10-|", views);
  sel::addConstraints(root, pinned);
  sel::addConstraints(root, pinned);  // held once
  // The format yields two constraints, the left gap and the right gap; adding the same objects a
  // second time leaves the count at two.
  EXPECT_EQ(sel::count(sel::constraints(root)), 2u);
  EXPECT_TRUE(sel::needsLayout(root));
  sel::layoutSubtreeIfNeeded(root);
  // The width is 200 - 10 - 10 = 180. Nothing constrains the vertical axis, so y and height keep
  // the 2 and 4 of the starting frame.
  EXPECT_EQ(sel::frame(a), NSMakeRect(10, 2, 180, 4));  // what is left open stays

  sel::removeConstraints(root, sel::constraints(root));
  EXPECT_EQ(sel::count(sel::constraints(root)), 0u);
  auto outsider = makeView<NSView>();
  // Its second view was never added to the root, so a pass over the root's tree has no place for
  // that view's width.
  auto far = NSLayoutConstraint::make(a.get(), NSLayoutAttributeWidth, NSLayoutRelationEqual,
                                      outsider.get(), NSLayoutAttributeWidth, 1, 0);
  // The number 42 is no layout attribute, which is why the message below shows a question mark in
  // its place.
  auto meaningless = NSLayoutConstraint::make(a.get(), 42, NSLayoutRelationEqual, nil,
                                              NSLayoutAttributeNotAnAttribute, 1, 0);
  auto width = NSLayoutConstraint::make(a.get(), NSLayoutAttributeWidth, NSLayoutRelationEqual, nil,
                                        NSLayoutAttributeNotAnAttribute, 1, 30);
  sel::addConstraint(root, far.get());
  sel::addConstraint(root, meaningless.get());
  sel::addConstraint(root, width.get());
  {
    // Watches the pass alone, and the block ends the watch before the second one begins with a
    // count of its own.
    testing_support::ExpectFaults faults;
    sel::layoutSubtreeIfNeeded(root);
    ASSERT_EQ(faults.count(), 2u);
    EXPECT_NE(faults.lines()[0].find("relates a view outside the tree"), std::string::npos);
    EXPECT_NE(faults.lines()[1].find("NSView.? == 0"), std::string::npos);
  }
  // The usable width still takes effect beside the two faulty constraints. The x of 10 is left
  // from the earlier pass, as the constraints that set it are gone and nothing else decides it.
  EXPECT_EQ(sel::frame(a), NSMakeRect(10, 2, 30, 4));
  sel::setConstant(width, 44);
  // From here to the end no fault may occur: once the two unusable constraints are removed, the
  // pass must be silent and still apply the new width of 44.
  testing_support::ExpectFaults faults;
  sel::removeConstraint(root, far.get());
  sel::removeConstraint(root, meaningless.get());
  sel::layoutSubtreeIfNeeded(root);
  EXPECT_EQ(sel::frame(a).size.width, 44);
  EXPECT_EQ(faults.count(), 0u);
}
