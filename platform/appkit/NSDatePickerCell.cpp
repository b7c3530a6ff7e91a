#include "platform/appkit/NSDatePickerCell.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"

namespace {

NSTimeInterval instant(id date) {
  return sel::timeIntervalSinceReferenceDate(date);
}

}  // namespace

id NSDatePickerCell::clampedDate(id date) const {
  if (!date) return date;
  if (own_.minDate && instant(date) < instant(own_.minDate.get())) return own_.minDate.get();
  if (own_.maxDate && instant(date) > instant(own_.maxDate.get())) return own_.maxDate.get();
  return date;
}

id NSDatePickerCell::initTextCell(id) {
  if (!sel::initTextCell.super(this, NSDatePickerCell::classObject(), nil)) return nil;
  setDateValue(NSDate::now().get());
  return this;
}

void NSDatePickerCell::setObjectValue(id date) {
  if (date && !rt::isKindOf(date->isa, NSDate::classObject())) return;
  sel::setObjectValue.super(this, NSDatePickerCell::classObject(), clampedDate(date));
}

void NSDatePickerCell::setMinDate(id date) {
  own_.minDate = date;
  if (id shown = objectValue()) setDateValue(shown);
}

void NSDatePickerCell::setMaxDate(id date) {
  own_.maxDate = date;
  if (id shown = objectValue()) setDateValue(shown);
}

id NSDatePickerCell::validatedDate(id date) {
  const auto& validate = sel::datePickerCell_validateProposedDateValue_timeInterval;
  if (own_.delegate && rt::respondsTo(own_.delegate->isa, validate.sel())) {
    NSTimeInterval interval = own_.timeInterval;
    rt::Ref<NSObject> keep(date);
    validate(own_.delegate, this, &date, &interval);
    own_.timeInterval = interval;
  }
  return clampedDate(date);
}

void NSDatePickerCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  own_ = static_cast<const NSDatePickerCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSDatePickerCell, NSActionCell) {
  c.method<&NSDatePickerCell::initTextCell>(sel::initTextCell)
      .method<&NSDatePickerCell::dateValue>(sel::dateValue)
      .method<&NSDatePickerCell::setDateValue>(sel::setDateValue)
      .method<&NSDatePickerCell::setObjectValue>(sel::setObjectValue)
      .method<&NSDatePickerCell::minDate>(sel::minDate)
      .method<&NSDatePickerCell::setMinDate>(sel::setMinDate)
      .method<&NSDatePickerCell::maxDate>(sel::maxDate)
      .method<&NSDatePickerCell::setMaxDate>(sel::setMaxDate)
      .method<&NSDatePickerCell::timeInterval>(sel::timeInterval)
      .method<&NSDatePickerCell::setTimeInterval>(sel::setTimeInterval)
      .method<&NSDatePickerCell::datePickerElements>(sel::datePickerElements)
      .method<&NSDatePickerCell::setDatePickerElements>(sel::setDatePickerElements)
      .method<&NSDatePickerCell::datePickerStyle>(sel::datePickerStyle)
      .method<&NSDatePickerCell::setDatePickerStyle>(sel::setDatePickerStyle)
      .method<&NSDatePickerCell::datePickerMode>(sel::datePickerMode)
      .method<&NSDatePickerCell::setDatePickerMode>(sel::setDatePickerMode)
      .method<&NSDatePickerCell::calendar>(sel::calendar)
      .method<&NSDatePickerCell::setCalendar>(sel::setCalendar)
      .method<&NSDatePickerCell::locale>(sel::locale)
      .method<&NSDatePickerCell::setLocale>(sel::setLocale)
      .method<&NSDatePickerCell::timeZone>(sel::timeZone)
      .method<&NSDatePickerCell::setTimeZone>(sel::setTimeZone)
      .method<&NSDatePickerCell::delegate>(sel::delegate)
      .method<&NSDatePickerCell::setDelegate>(sel::setDelegate);
}
