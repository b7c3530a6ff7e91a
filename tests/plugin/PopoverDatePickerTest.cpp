// The plug-in's date picker, loaded from a nib: its calendar button and width after waking, the
// popover it opens and how that popover is sized, and the dates chosen there reaching the
// control, its delegate or its model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopover.h"
#include "platform/appkit/NSUserDefaultsController.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/NSObject.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "plugin/ui/PKDatePickerPopoverController_Deferro.h"
#include "plugin/ui/PKDatePicker_Deferro.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/plugin/ComposeFakeHost.h"
#include "tests/support/NibText.h"

namespace {
namespace fixture {
// The type parameter spells out the call: the asking cell, a slot holding the proposed date that
// the callee may overwrite, and a time interval. DateCorrector::validate is registered under this
// selector further down, so the two argument lists have to agree.
inline constexpr rt::Selector<"datePickerCell:validateProposedDateValue:timeInterval:",
                              void(id, id*, double*)>
    datePickerCell_validateProposedDateValue_timeInterval;
// Serves twice: ActionCounter registers its method under it, and a test sets it as the picker's
// action, so both sides use the same selector.
inline constexpr rt::Selector<"pickerAction:", void(id)> pickerAction;
}  // namespace fixture
}  // namespace

namespace {

constexpr NSDatePickerElementFlags dateAndTime =
    NSYearMonthDayDatePickerElementFlag | NSHourMinuteDatePickerElementFlag;

// Moves every proposed date to `replacement`, and notes who asked.
struct DateCorrector : NSObject {
  DEFERRO_OBJECT(DateCorrector, NSObject);
  // Owns the date, because validate hands out only a bare pointer to it.
  rt::Ref<NSDate> replacement;
  // One entry per request in order of asking, so a second request or a different cell would show
  // when the whole list is compared.
  std::vector<id> askedBy;
  // Ignores the proposal and writes over it in place, leaving the interval alone. With a
  // replacement of 700, a proposed 5000 comes back to the caller as 700.
  void validate(id cell, id* proposed, double*) {
    askedBy.push_back(cell);
    *proposed = replacement.get();
  }
};

// Counts the actions that reach it.
struct ActionCounter : NSObject {
  DEFERRO_OBJECT(ActionCounter, NSObject);
  int actions = 0;
  void pickerAction(id) { ++actions; }
};

// Notes when it goes.
struct WatchedPicker : PKDatePicker_Deferro {
  DEFERRO_OBJECT(WatchedPicker, PKDatePicker_Deferro);
  // Static because it is read after the object itself has been destroyed. Nothing resets it, so
  // the expected value of 1 holds for a process in which one WatchedPicker has gone.
  static inline int gone = 0;
  // Counts first and calls the superclass last, since the object must not be touched once the
  // inherited dealloc has run.
  void dealloc() {
    ++gone;
    sel::dealloc.super(this, classObject());
  }
};

// Turns a date into plain seconds, so that NSDate::make(1000) can be compared with the number
// 1000.
double instant(id date) {
  return sel::timeIntervalSinceReferenceDate(date);
}

// The constraints `view` holds that fix its own width.
std::vector<NSLayoutConstraint*> fixedWidths(id view) {
  std::vector<NSLayoutConstraint*> found;
  id held = sel::constraints(view);
  for (NSUInteger i = 0; i < sel::count(held); ++i) {
    auto* constraint = rt::cast<NSLayoutConstraint>(sel::objectAtIndex(held, i));
    // All three tests are needed. A view also holds constraints whose first item is a subview, and
    // the nib's lower bound of 50 is on the picker's own width too, ruled out only by its
    // relation.
    if (sel::firstItem(constraint) == view &&
        sel::firstAttribute(constraint) == NSLayoutAttributeWidth &&
        sel::relation(constraint) == NSLayoutRelationEqual)
      found.push_back(constraint);
  }
  return found;
}

// The width a plain date picker of the same elements fits.
CGFloat plainFittingWidth(NSDatePickerElementFlags elements) {
  // Measured from a real control instead of written as a number, so the expected widths follow the
  // platform's own fitting. Callers add 22 for the button. The elements are set before sizeToFit
  // because the fit depends on them.
  auto plain = control_tests::makeView<NSDatePicker>();
  sel::setDatePickerElements(plain, elements);
  sel::sizeToFit(plain);
  return sel::frame(plain).size.width;
}

class PopoverDatePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    NSUserDefaults::configure("", "");
    // Set before any picker is loaded, and taken away again in TearDown.
    VTDFSetLocalizationBundle(testing_support::shippedPluginBundle());
    // The window is put on screen first, so that popovers opened from views inside it have
    // somewhere to show.
    sel::makeKeyAndOrderFront(window, nil);
  }
  void TearDown() override {
    // Some cases end with their popover still open, such as the bound control's and the range's.
    // These are closed before the window they hang from is ordered out.
    for (NSPopover* shown : NSPopover::shown()) shown->close();
    sel::orderOut(window, nil);
    VTDFSetLocalizationBundle(nil);
    NSUserDefaults::configure("", "");
  }

  // A picker as the schedule dialog's nib holds one — 300 points wide and pinned there — woken
  // and put in the window.
  PKDatePicker_Deferro* load(NSDatePickerElementFlags elements = dateAndTime,
                             const std::string& className = "PKDatePicker_Deferro") {
    // The class name is a parameter so that a subclass such as WatchedPicker can be loaded the
    // same way. Of the two width constraints, the equal one at 300 is expected to go on waking and
    // the lower bound of 50 to stay.
    std::string xml = testing_support::nibText(R"(<object class=")" + className + R"(" id="picker">
             <rect key="frame" x="20" y="30" width="300" height="22"/>
             <integer key="datePickerElements" value=")" +
                                               std::to_string(elements) + R"("/>
             <constraints>
               <constraint firstItem="picker" firstAttribute="width" constant="300"/>
               <constraint firstItem="picker" firstAttribute="width"
                           relation="greaterThanOrEqual" constant="50"/>
             </constraints>
           </object>)");
    // Named after the process: the cases run at the same time, each in a process of its own.
    auto path = std::filesystem::temp_directory_path() /
                ("deferro-popover-picker-test-" + std::to_string(::getpid()) + ".nib");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the nib reads it.
    std::ofstream(path) << xml;
    auto nib = rt::make<NSNib>(sel::initWithContentsOfURL, NSURL::fileURL(path.string()));
    id objects = nil;
    // EXPECT instead of ASSERT, because a fatal assertion returns without a value and this
    // function has to return a picker.
    EXPECT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, nil, &objects));
    auto* picker = rt::cast<PKDatePicker_Deferro>(sel::objectAtIndex(objects, 0));
    // The content view now keeps the picker alive. The returned pointer is borrowed and is good
    // only while the picker stays in the window or something else holds it.
    sel::addSubview(sel::contentView(window), picker);
    return picker;
  }

  // A person clicks the picker's calendar button.
  void clickButton(PKDatePicker_Deferro* picker) { UIDriver::click(picker->showPopoverButton); }

  // Declared before the window so that it is destroyed after it, members going in reverse order.
  // Objects autoreleased while the window is torn down still have a pool.
  rt::AutoreleasePool pool;
  rt::Ref<NSWindow> window = rt::make<NSWindow>();
};

}  // namespace

DEFERRO_IMPLEMENT(ActionCounter, NSObject) {
  c.method<&ActionCounter::pickerAction>(fixture::pickerAction);
}

DEFERRO_IMPLEMENT(WatchedPicker, PKDatePicker_Deferro) {
  c.method<&WatchedPicker::dealloc>(sel::dealloc);
}

DEFERRO_IMPLEMENT(DateCorrector, NSObject) {
  c.method<&DateCorrector::validate>(
      fixture::datePickerCell_validateProposedDateValue_timeInterval);
}

TEST_F(PopoverDatePicker, WakesWiderByTheButtonWithTheButtonInItsRightEnd) {
  PKDatePicker_Deferro* picker = load();
  // The nib's 300 points are replaced by the fitted width plus 22, while the origin stays where
  // the nib put it.
  EXPECT_EQ(sel::frame(picker).size.width, plainFittingWidth(dateAndTime) + 22);
  EXPECT_EQ(sel::frame(picker).origin, NSMakePoint(20, 30));
  // The nib's pinned width is gone, and none is made until the elements are set again; its
  // lower bound stays.
  EXPECT_TRUE(fixedWidths(picker).empty());
  // One constraint is left from the nib and six are added on waking. The survivor comes first,
  // which is why index 0 is checked for the lower bound.
  ASSERT_EQ(sel::count(sel::constraints(picker)), 1u + 6u);
  EXPECT_EQ(sel::relation(sel::objectAtIndex(sel::constraints(picker), 0)),
            NSLayoutRelationGreaterThanOrEqual);

  NSButton* button = picker->showPopoverButton.get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(sel::superview(button), picker);
  auto* cell = rt::cast<NSButtonCell>(sel::cell(button));
  EXPECT_EQ(cell->buttonType(), NSMomentaryChangeButton);
  EXPECT_EQ(sel::bezelStyle(button), NSInlineBezelStyle);
  EXPECT_FALSE(sel::isBordered(button));
  EXPECT_EQ(sel::imagePosition(button), NSImageOnly);
  EXPECT_EQ(sel::highlightsBy(cell), NSContentsCellMask);
  EXPECT_NE(sel::image(button), nil);
  // A click on the button therefore sends performClick to the picker itself, the message other
  // tests send directly.
  EXPECT_EQ(sel::target(button), picker);
  EXPECT_EQ(sel::action(button), sel::performClick.sel());
  // Otherwise the button's autoresizing mask would produce constraints of its own that compete
  // with those placing it.
  EXPECT_FALSE(sel::translatesAutoresizingMaskIntoConstraints(button));

  // Constraints give the button its frame only when layout runs, so this has to come before the
  // frames are read.
  sel::layoutSubtreeIfNeeded(picker);
  NSRect bounds = sel::bounds(picker);
  EXPECT_EQ(bounds.size.height, 22);
  // The button is 16 points square and ends 3 points short of the right edge. In a height of 22 it
  // has 3 points above and below: 3 + 16 + 3.
  EXPECT_EQ(sel::frame(button), NSMakeRect(bounds.size.width - 3 - 16, 3, 16, 16));
}

TEST_F(PopoverDatePicker, SettingTheElementsTwiceLeavesOneWidthConstraintAtTheLastFit) {
  PKDatePicker_Deferro* picker = load();
  // Waking leaves no fixed width, so the first call makes one and the second must replace or
  // update it. Different elements are used so that a constant left from the first fit would show.
  sel::setDatePickerElements(picker, dateAndTime);
  sel::setDatePickerElements(picker, NSHourMinuteDatePickerElementFlag);
  CGFloat width = sel::frame(picker).size.width;
  EXPECT_EQ(width, plainFittingWidth(NSHourMinuteDatePickerElementFlag) + 22);
  auto widths = fixedWidths(picker);
  ASSERT_EQ(widths.size(), 1u);
  EXPECT_EQ(widths[0], picker->widthConstraint.get());
  EXPECT_EQ(sel::constant(widths[0]), width);
  EXPECT_EQ(sel::secondItem(widths[0]), nil);
}

TEST_F(PopoverDatePicker, ADisabledControlOpensNothingButMakesItsController) {
  PKDatePicker_Deferro* picker = load();
  sel::setEnabled(picker, NO);
  // A disabled picker disables its button as well, so the message is sent straight to the picker
  // with the button as sender, as the button's target and action would do.
  sel::performClick(picker, picker->showPopoverButton);
  EXPECT_NE(picker->datePickerViewController, nullptr);
  EXPECT_EQ(sel::popover(picker->datePickerViewController), nullptr);
  EXPECT_TRUE(NSPopover::shown().empty());
}

TEST_F(PopoverDatePicker, EachOpeningSizesTheGraphicalPickerToTheElements) {
  struct {
    const char* name;
    NSDatePickerElementFlags elements;
    NSSize size;
  } cases[] = {
      {"date and time", dateAndTime, {278, 148}},
      {"time", NSHourMinuteDatePickerElementFlag, {122, 123}},
      {"date", NSYearMonthDayDatePickerElementFlag, {139, 148}},
      {"year, month and time",
       NSYearMonthDatePickerElementFlag | NSHourMinuteDatePickerElementFlag,
       {122, 123}},
      {"neither", NSYearMonthDatePickerElementFlag, {0, 0}},
  };
  // One picker serves all the cases, so each opening must resize a controller that may already
  // carry the previous case's size.
  PKDatePicker_Deferro* picker = load();
  NSPopover* previous = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sel::setDatePickerElements(picker, c.elements);
    clickButton(picker);
    auto* controller = picker->datePickerViewController.get();
    ASSERT_NE(controller, nullptr);
    NSPopover* popover = controller->popover.get();
    ASSERT_NE(popover, nullptr);
    EXPECT_NE(popover, previous);
    EXPECT_TRUE(sel::isShown(popover));
    EXPECT_EQ(sel::behavior(popover), NSPopoverBehaviorTransient);
    EXPECT_EQ(popover->preferredEdge(), NSMaxXEdge);
    EXPECT_EQ(popover->positioningView(), picker->showPopoverButton.get());
    EXPECT_EQ(sel::constant(controller->widthConstraint), c.size.width);
    EXPECT_EQ(sel::constant(controller->heightConstraint), c.size.height);
    // The graphical picker sits 5 points in on every side, so 278 by 148 needs a popover content
    // of 288 by 158.
    EXPECT_EQ(sel::frame(controller->datePicker), NSMakeRect(5, 5, c.size.width, c.size.height));
    EXPECT_EQ(sel::contentSize(popover), NSMakeSize(c.size.width + 10, c.size.height + 10));
    // One size pair on the content at a time.
    EXPECT_EQ(sel::count(sel::constraints(sel::view(controller))), 2u + 4u);
    // A transient popover closes on a click outside it, so the next case starts with nothing open.
    UIDriver::clickElsewhere(window);
    EXPECT_FALSE(sel::isShown(popover));
    previous = popover;
  }
}

TEST_F(PopoverDatePicker, ChosenDatesReachTheControlAtOnceAndAgainOnClose) {
  PKDatePicker_Deferro* picker = load();
  auto counter = rt::make<ActionCounter>();
  sel::setTarget(picker, counter);
  sel::setAction(picker, fixture::pickerAction.sel());
  sel::setDateValue(picker, NSDate::make(1000).get());
  clickButton(picker);
  NSDatePicker* graphical = UIDriver::datePickerInPopover(window);
  ASSERT_NE(graphical, nullptr);
  EXPECT_EQ(instant(sel::dateValue(graphical)), 1000);
  EXPECT_EQ(sel::datePickerElements(graphical), dateAndTime);
  EXPECT_EQ(sel::datePickerStyle(graphical), NSClockAndCalendarDatePickerStyle);

  // The popover is still open here, so the control must take the date when it is chosen, not just
  // on closing.
  EXPECT_TRUE(UIDriver::choosePopoverDate(window, NSDate::make(2000).get()));
  EXPECT_EQ(instant(sel::dateValue(picker)), 2000);
  // Something else changes the control meanwhile; closing writes the popover's date again.
  sel::setDateValue(picker, NSDate::make(3000).get());
  UIDriver::clickElsewhere(window);
  EXPECT_EQ(instant(sel::dateValue(picker)), 2000);
  // Neither the choice nor the write on closing sends the control's action, though a target and
  // action are set.
  EXPECT_EQ(counter->actions, 0);
}

TEST_F(PopoverDatePicker, ABoundControlsChoiceIsWrittenToTheModel) {
  PKDatePicker_Deferro* picker = load();
  id defaults = sel::sharedUserDefaultsController(NSUserDefaultsController::classObject());
  sel::bind_toObject_withKeyPath_options(picker, NSValueBinding, defaults,
                                         "values.VTDFDeferroDate"_ns, nil);
  clickButton(picker);
  EXPECT_TRUE(UIDriver::choosePopoverDate(window, NSDate::make(4000).get()));
  // Read from the defaults, not from the control, to show that the date went through the binding
  // and not only into the picker.
  id stored = sel::objectForKey(NSUserDefaults::standardUserDefaults(), "VTDFDeferroDate"_ns);
  ASSERT_NE(stored, nil);
  EXPECT_EQ(instant(stored), 4000);
  EXPECT_EQ(instant(sel::dateValue(picker)), 4000);
  sel::unbind(picker, NSValueBinding);
}

TEST_F(PopoverDatePicker, TheRangeStaysWithTheControlUnlessItsDelegateCorrects) {
  PKDatePicker_Deferro* picker = load();
  sel::setMinDate(picker, NSDate::make(100).get());
  sel::setMaxDate(picker, NSDate::make(1000).get());
  sel::setDateValue(picker, NSDate::make(500).get());
  clickButton(picker);
  NSDatePicker* graphical = UIDriver::datePickerInPopover(window);
  ASSERT_NE(graphical, nullptr);
  EXPECT_EQ(sel::minDate(graphical), nil);
  EXPECT_EQ(sel::maxDate(graphical), nil);
  // 5000 lies beyond the control's maximum of 1000, yet the graphical picker has no range of its
  // own and keeps it.
  EXPECT_TRUE(UIDriver::choosePopoverDate(window, NSDate::make(5000).get()));
  EXPECT_EQ(instant(sel::dateValue(graphical)), 5000);

  auto corrector = rt::make<DateCorrector>();
  corrector->replacement = NSDate::make(700);
  // Set while the popover is already open, so the delegate has to be found when a date is chosen
  // and not only when the popover opens.
  sel::setDelegate(picker, static_cast<id>(corrector.get()));
  EXPECT_TRUE(UIDriver::choosePopoverDate(window, NSDate::make(5000).get()));
  EXPECT_EQ(instant(sel::dateValue(graphical)), 700);
  EXPECT_EQ(instant(sel::dateValue(picker)), 700);
  // Asked exactly once, and by the graphical picker's cell instead of the control's own.
  EXPECT_EQ(corrector->askedBy, std::vector<id>{sel::cell(graphical)});
}

TEST_F(PopoverDatePicker, TheButtonFollowsTheControlsEnabledState) {
  PKDatePicker_Deferro* picker = load();
  NSButton* button = picker->showPopoverButton.get();
  EXPECT_TRUE(sel::isEnabled(button));
  sel::setEnabled(picker, NO);
  EXPECT_FALSE(sel::isEnabled(button));
  sel::setEnabled(picker, YES);
  EXPECT_TRUE(sel::isEnabled(button));
  // The binding alone carries it too, as for a change made past the control's own setter.
  sel::setEnabled.super(picker, NSDatePicker::classObject(), NO);
  EXPECT_FALSE(sel::isEnabled(button));
  auto info = sel::infoForBinding(button, NSEnabledBinding);
  EXPECT_EQ(sel::objectForKey(info, NSObservedObjectKey), picker);
}

TEST_F(PopoverDatePicker, AControlThatOpenedItsPopoverStillGoesWhenReleased) {
  {
    // Drained at the end of the block, so that references autoreleased while loading and clicking
    // are gone before the count is read.
    rt::AutoreleasePool inner;
    PKDatePicker_Deferro* picker = load(dateAndTime, "WatchedPicker");
    clickButton(picker);
    UIDriver::clickElsewhere(window);
    // Gives up the window's hold on the picker. If the controller or popover made by the click
    // still kept it alive, the count below would stay at 0.
    sel::removeFromSuperview(picker);
  }
  EXPECT_EQ(WatchedPicker::gone, 1);
}
