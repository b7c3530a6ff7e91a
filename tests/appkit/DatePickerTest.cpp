// A date picker keeps its date within its range, lets its delegate correct a person's choice,
// and sizes itself to the parts of a date it shows.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

namespace {
namespace fixture {
// The date and the interval are passed by pointer: a delegate reads the proposal there and
// overwrites it to correct it. Both correctors below answer this selector.
inline constexpr rt::Selector<"datePickerCell:validateProposedDateValue:timeInterval:",
                              void(id, id*, double*)>
    datePickerCell_validateProposedDateValue_timeInterval;
}  // namespace fixture
}  // namespace

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

// Swaps a proposal for replacement and leaves the interval alone. The proposal only borrows the
// date, so replacement has to be set before a choice is made and keep owning the date during the
// call.
struct DateCorrector : NSObject {
  DEFERRO_OBJECT(DateCorrector, NSObject);
  rt::Ref<NSDate> replacement;
  id askedBy = nullptr;
  void validate(id cell, id* proposed, NSTimeInterval*) {
    askedBy = cell;
    *proposed = replacement.get();
  }
};

NSTimeInterval shown(id picker) {
  return sel::timeIntervalSinceReferenceDate(sel::dateValue(picker));
}

rt::Ref<NSDatePicker> makePicker(NSTimeInterval min, NSTimeInterval max) {
  auto picker = makeView<NSDatePicker>();
  sel::setMinDate(picker, NSDate::make(min).get());
  sel::setMaxDate(picker, NSDate::make(max).get());
  return picker;
}

}  // namespace

DEFERRO_IMPLEMENT(DateCorrector, NSObject) {
  c.method<&DateCorrector::validate>(
      fixture::datePickerCell_validateProposedDateValue_timeInterval);
}

TEST(DatePicker, ASetDateIsClampedIntoTheRange) {
  struct {
    const char* name;
    NSTimeInterval set, expected;
  } cases[] = {
      {"inside", 500, 500},
      {"before the minimum", 99, 100},
      {"after the maximum", 1001, 1000},
      {"at the minimum", 100, 100},
      {"at the maximum", 1000, 1000},
  };
  // One picker serves all the cases, so the last of them leaves it showing 1000 for the steps
  // after the loop.
  auto picker = makePicker(100, 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sel::setDateValue(picker, NSDate::make(c.set).get());
    EXPECT_EQ(shown(picker), c.expected);
  }
  // A range that moves past the shown date takes the date with it.
  sel::setMinDate(picker, NSDate::make(2000).get());
  // Until this line the new minimum of 2000 stands above the old maximum of 1000. Without a
  // maximum the range starts at 2000, and the shown 1000 has to move up to it.
  sel::setMaxDate(picker, nil);
  EXPECT_EQ(shown(picker), 2000);
  // Without a range of its own, the calendar's years 1 to 9999 bound it: no date that could not
  // be kept can be chosen.
  auto unbounded = makePicker(-1e300, 1e300);
  sel::setMinDate(unbounded, nil);
  sel::setMaxDate(unbounded, nil);
  // 3e11 seconds lies past the last second of year 9999, which is 252423993599 seconds after the
  // start of 2001, and -7e10 lies before the start of year 1. Each comes back as the bound it
  // crossed.
  sel::setDateValue(unbounded, NSDate::make(3e11).get());
  EXPECT_EQ(shown(unbounded), 252423993599.0);
  sel::setDateValue(unbounded, NSDate::make(-7e10).get());
  EXPECT_EQ(shown(unbounded), -63113904000.0);
}

// The first choice of 300 is corrected to 700, which the range keeps. The second is corrected to
// 5000 and then held to 1000, so the range must be applied after the delegate.
TEST(DatePicker, APersonsChoiceGoesThroughTheDelegateThenTheRangeThenTheAction) {
  auto recorder = makeRecorder();
  auto corrector = rt::make<DateCorrector>();
  auto picker = makePicker(100, 1000);
  control_tests::target(picker, recorder);
  sel::setDelegate(picker, static_cast<id>(corrector.get()));

  corrector->replacement = NSDate::make(700);
  EXPECT_TRUE(sel::_userSetDateValue(picker, NSDate::make(300).get()));
  EXPECT_EQ(shown(picker), 700);
  EXPECT_EQ(corrector->askedBy, sel::cell(picker));
  // A correction out of range is still kept within it.
  corrector->replacement = NSDate::make(5000);
  EXPECT_TRUE(sel::_userSetDateValue(picker, NSDate::make(300).get()));
  EXPECT_EQ(shown(picker), 1000);
  // Two accepted choices sent two actions. The disabled picker below refuses its choice, so the
  // count has to stay at 2.
  EXPECT_EQ(recorder->senders.size(), 2u);

  sel::setEnabled(picker, NO);
  EXPECT_FALSE(sel::_userSetDateValue(picker, NSDate::make(300).get()));
  EXPECT_EQ(recorder->senders.size(), 2u);
}

TEST(DatePicker, FitsItsWidthToTheElementsItShows) {
  auto picker = makeView<NSDatePicker>(NSMakeRect(10, 20, 300, 40));
  // The elements are set before sizeToFit so that the width read back belongs to them. Each call
  // starts from the width the last one left, so the third must widen the frame again.
  auto widthFor = [&](NSDatePickerElementFlags elements) {
    sel::setDatePickerElements(picker, elements);
    sel::sizeToFit(picker);
    return sel::frame(picker).size.width;
  };
  CGFloat dateOnly = widthFor(NSYearMonthDayDatePickerElementFlag);
  CGFloat timeOnly = widthFor(NSHourMinuteDatePickerElementFlag);
  CGFloat both = widthFor(NSYearMonthDayDatePickerElementFlag | NSHourMinuteDatePickerElementFlag);
  EXPECT_GT(dateOnly, 0);
  EXPECT_GT(timeOnly, 0);
  EXPECT_GT(both, dateOnly);
  EXPECT_GT(both, timeOnly);
  EXPECT_EQ(sel::frame(picker).origin, NSMakePoint(10, 20));
}

namespace {

// Corrects a proposal to a fixed date and interval, noting the interval it was offered.
struct IntervalCorrector : NSObject {
  DEFERRO_OBJECT(IntervalCorrector, NSObject);
  NSTimeInterval offered = -1;
  void validate(id, id* proposed, NSTimeInterval* interval) {
    // Read before the interval is overwritten, or 60 would be noted instead of the offered 30.
    // Nothing here owns the new date, so it is autoreleased to outlive this method.
    offered = *interval;
    *proposed = autoreleased(NSDate::make(700));
    *interval = 60;
  }
};

}  // namespace

DEFERRO_IMPLEMENT(IntervalCorrector, NSObject) {
  c.method<&IntervalCorrector::validate>(
      fixture::datePickerCell_validateProposedDateValue_timeInterval);
}

TEST(DatePicker, EveryStyleTakesAPersonsChoiceThroughTheSameValidation) {
  for (NSDatePickerStyle style : {NSTextFieldAndStepperDatePickerStyle,
                                  NSClockAndCalendarDatePickerStyle, NSTextFieldDatePickerStyle}) {
    SCOPED_TRACE(style);
    auto recorder = makeRecorder();
    auto corrector = rt::make<IntervalCorrector>();
    auto picker = makePicker(100, 1000);
    sel::setDatePickerStyle(picker, style);
    sel::setDatePickerElements(picker, NSYearMonthDayDatePickerElementFlag);
    sel::setTimeInterval(picker, 30);
    sel::setDelegate(picker, static_cast<id>(corrector.get()));
    control_tests::target(picker, recorder);

    // The proposal of 5000 is past the maximum, yet the picker ends at 700 and not at 1000,
    // because the delegate's answer takes its place.
    EXPECT_TRUE(sel::_userSetDateValue(picker, NSDate::make(5000).get()));
    EXPECT_EQ(corrector->offered, 30);
    EXPECT_EQ(sel::timeInterval(picker), 60);
    EXPECT_EQ(shown(picker), 700);
    // One entry means one action for the choice, and its sender is the picker, not the cell.
    EXPECT_EQ(recorder->senders, std::vector<id>{picker.get()});
    EXPECT_EQ(sel::datePickerStyle(picker), style);
    EXPECT_EQ(sel::datePickerElements(picker), NSYearMonthDayDatePickerElementFlag);
  }
}
