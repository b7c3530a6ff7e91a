#include "platform/appkit/NSStepperCell.h"

#include "platform/appkit/AppKitValues.h"

id NSStepperCell::initTextCell(id) {
  if (!rt::msgSuper<id>(this, NSStepperCell::classObject(), "initTextCell:"_sel, nil)) return nil;
  rt::msg<void>(this, "setDoubleValue:"_sel, minValue_);
  return this;
}

void NSStepperCell::setObjectValue(id value) {
  double number = appkit::numberIn(value, "doubleValue"_sel, minValue_);
  rt::msgSuper<void>(this, NSStepperCell::classObject(), "setObjectValue:"_sel,
                     appkit::numberWithDouble(number));
}

double NSStepperCell::steppedValue(int direction) {
  double value = rt::msg<double>(this, "doubleValue"_sel) + direction * increment_;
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
  c.method<&NSStepperCell::initTextCell>("initTextCell:")
      .method<&NSStepperCell::setObjectValue>("setObjectValue:")
      .method<&NSStepperCell::minValue>("minValue")
      .method<&NSStepperCell::setMinValue>("setMinValue:")
      .method<&NSStepperCell::maxValue>("maxValue")
      .method<&NSStepperCell::setMaxValue>("setMaxValue:")
      .method<&NSStepperCell::increment>("increment")
      .method<&NSStepperCell::setIncrement>("setIncrement:")
      .method<&NSStepperCell::valueWraps>("valueWraps")
      .method<&NSStepperCell::setValueWraps>("setValueWraps:")
      .method<&NSStepperCell::autorepeat>("autorepeat")
      .method<&NSStepperCell::setAutorepeat>("setAutorepeat:");
}
