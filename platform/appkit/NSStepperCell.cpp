#include "platform/appkit/NSStepperCell.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"

id NSStepperCell::initTextCell(id) {
  if (!sel::initTextCell.super(this, NSStepperCell::classObject(), nil)) return nil;
  sel::setDoubleValue(this, minValue_);
  return this;
}

void NSStepperCell::setObjectValue(id value) {
  double number = appkit::numberIn(value, sel::doubleValue.sel(), minValue_);
  sel::setObjectValue.super(this, NSStepperCell::classObject(), appkit::numberWithDouble(number));
}

double NSStepperCell::steppedValue(int direction) {
  double value = sel::doubleValue(this) + direction * increment_;
  if (value > maxValue_) return valueWraps_ ? minValue_ : maxValue_;
  if (value < minValue_) return valueWraps_ ? maxValue_ : minValue_;
  return value;
}

void NSStepperCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSStepperCell&>(other);
  minValue_ = cell.minValue_;
  maxValue_ = cell.maxValue_;
  increment_ = cell.increment_;
  valueWraps_ = cell.valueWraps_;
  autorepeat_ = cell.autorepeat_;
}

DEFERRO_IMPLEMENT(NSStepperCell, NSActionCell) {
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
