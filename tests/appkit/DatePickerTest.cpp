// A date picker keeps its date within its range, lets its delegate correct a person's choice,
// and sizes itself to the parts of a date it shows.
#include <gtest/gtest.h>

#include "platform/appkit/NSDatePicker.h"
#include "platform/foundation/NSDate.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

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
  return rt::msg<NSTimeInterval>(rt::msg<id>(picker, "dateValue"_sel),
                                 "timeIntervalSinceReferenceDate"_sel);
}

rt::Ref<NSDatePicker> makePicker(NSTimeInterval min, NSTimeInterval max) {
  auto picker = makeView<NSDatePicker>();
  rt::msg<void>(picker, "setMinDate:"_sel, NSDate::make(min).get());
  rt::msg<void>(picker, "setMaxDate:"_sel, NSDate::make(max).get());
  return picker;
}

}  // namespace

DEFERRO_IMPLEMENT(DateCorrector, NSObject) {
  c.method<&DateCorrector::validate>("datePickerCell:validateProposedDateValue:timeInterval:");
}

TEST(DatePicker, ASetDateIsClampedIntoTheRange) {
  struct {
    NSTimeInterval set, expected;
  } cases[] = {{500, 500}, {99, 100}, {1001, 1000}, {100, 100}, {1000, 1000}};
  auto picker = makePicker(100, 1000);
  for (const auto& c : cases) {
    rt::msg<void>(picker, "setDateValue:"_sel, NSDate::make(c.set).get());
    EXPECT_EQ(shown(picker), c.expected) << "set " << c.set;
  }
  // A range that moves past the shown date takes the date with it.
  rt::msg<void>(picker, "setMinDate:"_sel, NSDate::make(2000).get());
  rt::msg<void>(picker, "setMaxDate:"_sel, nil);
  EXPECT_EQ(shown(picker), 2000);
}

TEST(DatePicker, APersonsChoiceGoesThroughTheDelegateThenTheRangeThenTheAction) {
  auto recorder = makeRecorder();
  auto corrector = rt::adopt(rt::msg<DateCorrector*>(DateCorrector::classObject(), "new"_sel));
  auto picker = makePicker(100, 1000);
  control_tests::target(picker, recorder);
  rt::msg<void>(picker, "setDelegate:"_sel, static_cast<id>(corrector.get()));

  corrector->replacement = NSDate::make(700);
  EXPECT_TRUE(rt::msg<BOOL>(picker, "_userSetDateValue:"_sel, NSDate::make(300).get()));
  EXPECT_EQ(shown(picker), 700);
  EXPECT_EQ(corrector->askedBy, rt::msg<id>(picker, "cell"_sel));
  // A correction out of range is still kept within it.
  corrector->replacement = NSDate::make(5000);
  EXPECT_TRUE(rt::msg<BOOL>(picker, "_userSetDateValue:"_sel, NSDate::make(300).get()));
  EXPECT_EQ(shown(picker), 1000);
  EXPECT_EQ(recorder->senders.size(), 2u);

  rt::msg<void>(picker, "setEnabled:"_sel, NO);
  EXPECT_FALSE(rt::msg<BOOL>(picker, "_userSetDateValue:"_sel, NSDate::make(300).get()));
  EXPECT_EQ(recorder->senders.size(), 2u);
}

TEST(DatePicker, FitsItsWidthToTheElementsItShows) {
  auto picker = makeView<NSDatePicker>(NSMakeRect(10, 20, 300, 40));
  auto widthFor = [&](NSDatePickerElementFlags elements) {
    rt::msg<void>(picker, "setDatePickerElements:"_sel, elements);
    rt::msg<void>(picker, "sizeToFit"_sel);
    return rt::msg<NSRect>(picker, "frame"_sel).size.width;
  };
  CGFloat dateOnly = widthFor(NSYearMonthDayDatePickerElementFlag);
  CGFloat timeOnly = widthFor(NSHourMinuteDatePickerElementFlag);
  CGFloat both = widthFor(NSYearMonthDayDatePickerElementFlag | NSHourMinuteDatePickerElementFlag);
  EXPECT_GT(dateOnly, 0);
  EXPECT_GT(timeOnly, 0);
  EXPECT_GT(both, dateOnly);
  EXPECT_GT(both, timeOnly);
  EXPECT_EQ(rt::msg<NSRect>(picker, "frame"_sel).origin, NSMakePoint(10, 20));
}
