// A person stepping a stepper: within its bounds, stopping or wrapping at an end.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSStepperCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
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
    sel::setMinValue(stepper, 0.0);
    sel::setMaxValue(stepper, 10.0);
    sel::setIncrement(stepper, 2.5);
    sel::setValueWraps(stepper, c.wraps);
    sel::setDoubleValue(stepper, c.start);
    EXPECT_TRUE(rt::msg<BOOL>(stepper, c.up ? sel::_userStepUp.sel() : sel::_userStepDown.sel()));
    EXPECT_EQ(sel::doubleValue(stepper), c.expected)
        << "from " << c.start << (c.up ? " up" : " down") << (c.wraps ? ", wrapping" : "");
    EXPECT_EQ(recorder->senders.size(), 1u);
  }
}

TEST(Stepper, StartsAtItsMinimumAndKeepsItsValueAsANumber) {
  auto stepper = makeView<NSStepper>();
  EXPECT_EQ(sel::integerValue(stepper), 0);
  // Text given to a stepper (as a pass over a window's texts gives it) stays a number.
  sel::setStringValue(stepper, "4"_ns);
  EXPECT_TRUE(sel::isKindOfClass(sel::objectValue(stepper), NSNumber::classObject()));
  EXPECT_EQ(sel::doubleValue(stepper), 4.0);
}

TEST(Stepper, ADisabledStepperDoesNotStep) {
  auto stepper = makeView<NSStepper>();
  sel::setEnabled(stepper, NO);
  EXPECT_FALSE(sel::_userStepUp(stepper));
  EXPECT_EQ(sel::integerValue(stepper), 0);
}
