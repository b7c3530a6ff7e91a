/*
 * Keeps a stepper's value as a number and computes where one step leads. The value lives in the
 * superclass, while the bounds, the increment and the flags live in own_. Setting a bound does not
 * move the current value; the bounds are compared when the next step is computed.
 */
#include "platform/appkit/NSStepperCell.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"

id NSStepperCell::initTextCell(id) {
  // The string is ignored: the superclass is given nil, and the value then starts at the minimum.
  if (!sel::initTextCell.super(this, NSStepperCell::classObject(), nil)) return nil;
  sel::setDoubleValue(this, own_.minValue);
  return this;
}

void NSStepperCell::setObjectValue(id value) {
  double number = appkit::numberIn(value, sel::doubleValue, own_.minValue);
  sel::setObjectValue.super(this, NSStepperCell::classObject(), appkit::numberWithDouble(number));
}

double NSStepperCell::steppedValue(int direction) {
  double value = sel::doubleValue(this) + direction * own_.increment;
  // With the defaults, 59 + 1 = 60 wraps to 0 and 0 - 1 wraps to 59; without wrapping they stay at
  // 59 and 0. The excess is not carried over: 58 with an increment of 5 gives 63, which wraps to
  // 0. Landing exactly on a bound is no wrap.
  if (value > own_.maxValue) return own_.valueWraps ? own_.minValue : own_.maxValue;
  if (value < own_.minValue) return own_.valueWraps ? own_.maxValue : own_.minValue;
  return value;
}

void NSStepperCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  // The cast is unchecked, so `other` must be an NSStepperCell.
  own_ = static_cast<const NSStepperCell&>(other).own_;
}

void NSStepperCell::drawWithFrameInView(NSRect frame, id) {
  appkit::drawStepper(frame, isEnabled());
}

DEFERRO_IMPLEMENT(NSStepperCell, NSActionCell) {
  c.method<&NSStepperCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSStepperCell::cellSize>(sel::cellSize);
  c.method<&NSStepperCell::initTextCell>(sel::initTextCell)
      .method<&NSStepperCell::setObjectValue>(sel::setObjectValue)
      .method<&NSStepperCell::minValue>(sel::minValue)
      .method<&NSStepperCell::setMinValue>(sel::setMinValue)
      .method<&NSStepperCell::maxValue>(sel::maxValue)
      .method<&NSStepperCell::setMaxValue>(sel::setMaxValue)
      .method<&NSStepperCell::increment>(sel::increment)
      .method<&NSStepperCell::setIncrement>(sel::setIncrement)
      .method<&NSStepperCell::valueWraps>(sel::valueWraps)
      .method<&NSStepperCell::setValueWraps>(sel::setValueWraps)
      .method<&NSStepperCell::autorepeat>(sel::autorepeat)
      .method<&NSStepperCell::setAutorepeat>(sel::setAutorepeat);
}
