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
  if (minDate_ && instant(date) < instant(minDate_.get())) return minDate_.get();
  if (maxDate_ && instant(date) > instant(maxDate_.get())) return maxDate_.get();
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
  minDate_ = date;
  if (id shown = objectValue()) setDateValue(shown);
}

void NSDatePickerCell::setMaxDate(id date) {
  maxDate_ = date;
  if (id shown = objectValue()) setDateValue(shown);
}

id NSDatePickerCell::validatedDate(id date) {
  SEL validate = sel::datePickerCell_validateProposedDateValue_timeInterval.sel();
  if (delegate_ && rt::respondsTo(delegate_->isa, validate)) {
    NSTimeInterval interval = timeInterval_;
    rt::Ref<NSObject> keep(date);
    rt::msg<void>(delegate_, validate, static_cast<id>(this), &date, &interval);
    timeInterval_ = interval;
  }
  return clampedDate(date);
}

void NSDatePickerCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSDatePickerCell&>(other);
  minDate_ = cell.minDate_;
  maxDate_ = cell.maxDate_;
  calendar_ = cell.calendar_;
  locale_ = cell.locale_;
  timeZone_ = cell.timeZone_;
  delegate_ = cell.delegate_;
  timeInterval_ = cell.timeInterval_;
  elements_ = cell.elements_;
  style_ = cell.style_;
  mode_ = cell.mode_;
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
