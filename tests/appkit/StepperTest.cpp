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
  const char* name;
  double start;
  bool up;
  bool wraps;
  double expected;
};

}  // namespace

// Bounds 0 to 10 in steps of 2.5: a step that would pass a bound stops at it, or, when the
// stepper wraps, goes to the other bound. Every step sends the action.
TEST(Stepper, StepsByTheIncrementAndStopsOrWrapsAtTheBounds) {
  const StepCase cases[] = {
      {"up", 5, true, false, 7.5},
      {"down", 5, false, false, 2.5},
      {"up at the maximum stays", 10, true, false, 10},
      {"down at the minimum stays", 0, false, false, 0},
      {"up at the maximum wraps", 10, true, true, 0},
      {"down at the minimum wraps", 0, false, true, 10},
      {"up past the maximum stops at it", 9, true, false, 10},
      {"down past the minimum wraps to the maximum", 1, false, true, 10},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto recorder = makeRecorder();
    auto stepper = makeView<NSStepper>();
    control_tests::target(stepper, recorder);
    sel::setMinValue(stepper, 0.0);
    sel::setMaxValue(stepper, 10.0);
    sel::setIncrement(stepper, 2.5);
    sel::setValueWraps(stepper, c.wraps);
    sel::setDoubleValue(stepper, c.start);
    EXPECT_TRUE(c.up ? sel::_userStepUp(stepper) : sel::_userStepDown(stepper));
    EXPECT_EQ(sel::doubleValue(stepper), c.expected);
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
