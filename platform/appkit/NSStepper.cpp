#include "platform/appkit/NSStepper.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSStepperCell.h"
#include "platform/foundation/NSString.h"

Class NSStepper::cellClass(Class, SEL) {
  return NSStepperCell::classObject();
}

double NSStepper::minValue() {
  return forwardToCell<double>(sel::minValue.sel());
}
void NSStepper::setMinValue(double value) {
  forwardToCell<void>(sel::setMinValue.sel(), value);
}
double NSStepper::maxValue() {
  return forwardToCell<double>(sel::maxValue.sel());
}
void NSStepper::setMaxValue(double value) {
  forwardToCell<void>(sel::setMaxValue.sel(), value);
}
double NSStepper::increment() {
  return forwardToCell<double>(sel::increment.sel());
}
void NSStepper::setIncrement(double increment) {
  forwardToCell<void>(sel::setIncrement.sel(), increment);
}
BOOL NSStepper::valueWraps() {
  return forwardToCell<BOOL>(sel::valueWraps.sel());
}
void NSStepper::setValueWraps(BOOL wraps) {
  forwardToCell<void>(sel::setValueWraps.sel(), wraps);
}
BOOL NSStepper::autorepeat() {
  return forwardToCell<BOOL>(sel::autorepeat.sel());
}
void NSStepper::setAutorepeat(BOOL autorepeat) {
  forwardToCell<void>(sel::setAutorepeat.sel(), autorepeat);
}

BOOL NSStepper::userStep(int direction) {
  auto* stepperCell = rt::dynamicCast<NSStepperCell>(cell());
  if (!stepperCell || !sel::isEnabled(this)) return NO;
  sel::setDoubleValue(this, stepperCell->steppedValue(direction));
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSStepper, NSControl) {
  c.classMethod<&NSStepper::cellClass>(sel::cellClass);
  c.method<&NSStepper::minValue>(sel::minValue)
      .method<&NSStepper::setMinValue>(sel::setMinValue)
      .method<&NSStepper::maxValue>(sel::maxValue)
      .method<&NSStepper::setMaxValue>(sel::setMaxValue)
      .method<&NSStepper::increment>(sel::increment)
      .method<&NSStepper::setIncrement>(sel::setIncrement)
      .method<&NSStepper::valueWraps>(sel::valueWraps)
      .method<&NSStepper::setValueWraps>(sel::setValueWraps)
      .method<&NSStepper::autorepeat>(sel::autorepeat)
      .method<&NSStepper::setAutorepeat>(sel::setAutorepeat)
      .method<&NSStepper::userStepUp>(sel::_userStepUp)
      .method<&NSStepper::userStepDown>(sel::_userStepDown);
}
