#include "platform/appkit/NSStepper.h"

#include "platform/foundation/NSString.h"

Class NSStepper::cellClass(Class, SEL) {
  return NSStepperCell::classObject();
}

double NSStepper::minValue() {
  return forwardToCell<double>("minValue"_sel);
}
void NSStepper::setMinValue(double value) {
  forwardToCell<void>("setMinValue:"_sel, value);
}
double NSStepper::maxValue() {
  return forwardToCell<double>("maxValue"_sel);
}
void NSStepper::setMaxValue(double value) {
  forwardToCell<void>("setMaxValue:"_sel, value);
}
double NSStepper::increment() {
  return forwardToCell<double>("increment"_sel);
}
void NSStepper::setIncrement(double increment) {
  forwardToCell<void>("setIncrement:"_sel, increment);
}
BOOL NSStepper::valueWraps() {
  return forwardToCell<BOOL>("valueWraps"_sel);
}
void NSStepper::setValueWraps(BOOL wraps) {
  forwardToCell<void>("setValueWraps:"_sel, wraps);
}
BOOL NSStepper::autorepeat() {
  return forwardToCell<BOOL>("autorepeat"_sel);
}
void NSStepper::setAutorepeat(BOOL autorepeat) {
  forwardToCell<void>("setAutorepeat:"_sel, autorepeat);
}

BOOL NSStepper::userStep(int direction) {
  auto* stepperCell = rt::dynamicCast<NSStepperCell>(cell());
  if (!stepperCell || !rt::msg<BOOL>(this, "isEnabled"_sel)) return NO;
  rt::msg<void>(this, "setDoubleValue:"_sel, stepperCell->steppedValue(direction));
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSStepper, NSControl) {
  c.classMethod<&NSStepper::cellClass>("cellClass");
  c.method<&NSStepper::minValue>("minValue")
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
