#include "platform/appkit/NSStepper.h"

#include "platform/foundation/NSString.h"

id NSStepper::initWithFrame(NSRect frame) {
  if (!rt::msgSuper<id>(this, NSStepper::classObject(), "initWithFrame:"_sel, frame)) return nil;
  rt::msg<void>(this, "setDoubleValue:"_sel, minValue_);
  return this;
}

BOOL NSStepper::userStep(int direction) {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel)) return NO;
  double value = rt::msg<double>(this, "doubleValue"_sel) + direction * increment_;
  if (value > maxValue_) value = valueWraps_ ? minValue_ : maxValue_;
  if (value < minValue_) value = valueWraps_ ? maxValue_ : minValue_;
  rt::msg<void>(this, "setDoubleValue:"_sel, value);
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSStepper, NSControl) {
  c.method<&NSStepper::initWithFrame>("initWithFrame:")
      .method<&NSStepper::minValue>("minValue")
      .method<&NSStepper::setMinValue>("setMinValue:")
      .method<&NSStepper::maxValue>("maxValue")
      .method<&NSStepper::setMaxValue>("setMaxValue:")
      .method<&NSStepper::increment>("increment")
      .method<&NSStepper::setIncrement>("setIncrement:")
      .method<&NSStepper::valueWraps>("valueWraps")
      .method<&NSStepper::setValueWraps>("setValueWraps:")
      .method<&NSStepper::autorepeat>("autorepeat")
      .method<&NSStepper::setAutorepeat>("setAutorepeat:")
      .method<&NSStepper::userStepUp>("_userStepUp")
      .method<&NSStepper::userStepDown>("_userStepDown");
}
