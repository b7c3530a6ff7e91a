// A person stepping a stepper: within its bounds, stopping or wrapping at an end.
#include <gtest/gtest.h>

#include "platform/appkit/NSStepper.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

struct StepCase {
  double start;
  bool up;
  bool wraps;
  double expected;
};

}  // namespace

TEST(Stepper, StepsByTheIncrementAndStopsOrWrapsAtTheBounds) {
  // Bounds 0 to 10 in steps of 2.5.
  const StepCase cases[] = {
      {5, true, false, 7.5}, {5, false, false, 2.5}, {10, true, false, 10}, {0, false, false, 0},
      {10, true, true, 0},   {0, false, true, 10},   {9, true, false, 10},  {1, false, true, 10},
  };
  for (const StepCase& c : cases) {
    auto recorder = makeRecorder();
    auto stepper = makeView<NSStepper>();
    control_tests::target(stepper, recorder);
    rt::msg<void>(stepper, "setMinValue:"_sel, 0.0);
    rt::msg<void>(stepper, "setMaxValue:"_sel, 10.0);
    rt::msg<void>(stepper, "setIncrement:"_sel, 2.5);
    rt::msg<void>(stepper, "setValueWraps:"_sel, c.wraps);
    rt::msg<void>(stepper, "setDoubleValue:"_sel, c.start);
    EXPECT_TRUE(rt::msg<BOOL>(stepper, c.up ? "_userStepUp"_sel : "_userStepDown"_sel));
    EXPECT_EQ(rt::msg<double>(stepper, "doubleValue"_sel), c.expected)
        << "from " << c.start << (c.up ? " up" : " down") << (c.wraps ? ", wrapping" : "");
    EXPECT_EQ(recorder->senders.size(), 1u);
  }
}

TEST(Stepper, StartsAtItsMinimumAndKeepsItsValueAsANumber) {
  auto stepper = makeView<NSStepper>();
  EXPECT_EQ(rt::msg<NSInteger>(stepper, "integerValue"_sel), 0);
  // Text given to a stepper (as a pass over a window's texts gives it) stays a number.
  rt::msg<void>(stepper, "setStringValue:"_sel, "4"_ns);
  EXPECT_TRUE(rt::msg<BOOL>(rt::msg<id>(stepper, "objectValue"_sel), "isKindOfClass:"_sel,
                            NSNumber::classObject()));
  EXPECT_EQ(rt::msg<double>(stepper, "doubleValue"_sel), 4.0);
}

TEST(Stepper, ADisabledStepperDoesNotStep) {
  auto stepper = makeView<NSStepper>();
  rt::msg<void>(stepper, "setEnabled:"_sel, NO);
  EXPECT_FALSE(rt::msg<BOOL>(stepper, "_userStepUp"_sel));
  EXPECT_EQ(rt::msg<NSInteger>(stepper, "integerValue"_sel), 0);
}
