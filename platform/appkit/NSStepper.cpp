/*
 * Carries one click on an arrow to the cell and back: the cell works out the next value, the
 * control stores it and then finishes the edit. The bounds, the increment and the flags are read
 * and set on the cell.
 */
#include "platform/appkit/NSStepper.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSStepperCell.h"
#include "platform/foundation/NSString.h"

Class NSStepper::cellClass(Class, SEL) {
  return NSStepperCell::classObject();
}

BOOL NSStepper::userStep(int direction) {
  // Only NSStepperCell has steppedValue, so with any other kind of cell the click returns NO.
  auto* stepperCell = rt::dynamicCast<NSStepperCell>(cell());
  if (!stepperCell || !sel::isEnabled(this)) return NO;
  // steppedValue changes nothing itself; the new value must be stored before finishUserEdit
  // announces it.
  sel::setDoubleValue(this, stepperCell->steppedValue(direction));
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSStepper, NSControl) {
  c.classMethod<&NSStepper::cellClass>(sel::cellClass);
  c.method<&NSStepper::userStepUp>(sel::_userStepUp)
      .method<&NSStepper::userStepDown>(sel::_userStepDown);
  appkit::forwardToCell<sel::minValue, sel::setMinValue>(c);
  appkit::forwardToCell<sel::maxValue, sel::setMaxValue>(c);
  appkit::forwardToCell<sel::increment, sel::setIncrement>(c);
  appkit::forwardToCell<sel::valueWraps, sel::setValueWraps>(c);
  appkit::forwardToCell<sel::autorepeat, sel::setAutorepeat>(c);
}
