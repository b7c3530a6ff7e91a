#include "platform/appkit/NSDatePickerCell.h"

#include "platform/foundation/NSDate.h"

namespace {

NSTimeInterval instant(id date) {
  return rt::msg<NSTimeInterval>(date, "timeIntervalSinceReferenceDate"_sel);
}

}  // namespace

id NSDatePickerCell::clampedDate(id date) const {
  if (!date) return date;
  if (minDate_ && instant(date) < instant(minDate_.get())) return minDate_.get();
  if (maxDate_ && instant(date) > instant(maxDate_.get())) return maxDate_.get();
  return date;
}

id NSDatePickerCell::initTextCell(id) {
  if (!rt::msgSuper<id>(this, NSDatePickerCell::classObject(), "initTextCell:"_sel, nil))
    return nil;
  setDateValue(NSDate::now().get());
  return this;
}

void NSDatePickerCell::setObjectValue(id date) {
  if (date && !rt::isKindOf(date->isa, NSDate::classObject())) return;
  rt::msgSuper<void>(this, NSDatePickerCell::classObject(), "setObjectValue:"_sel,
                     clampedDate(date));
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
  SEL validate = "datePickerCell:validateProposedDateValue:timeInterval:"_sel;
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
  c.method<&NSDatePickerCell::initTextCell>("initTextCell:")
      .method<&NSDatePickerCell::dateValue>("dateValue")
      .method<&NSDatePickerCell::setDateValue>("setDateValue:")
      .method<&NSDatePickerCell::setObjectValue>("setObjectValue:")
      .method<&NSDatePickerCell::minDate>("minDate")
      .method<&NSDatePickerCell::setMinDate>("setMinDate:")
      .method<&NSDatePickerCell::maxDate>("maxDate")
      .method<&NSDatePickerCell::setMaxDate>("setMaxDate:")
      .method<&NSDatePickerCell::timeInterval>("timeInterval")
      .method<&NSDatePickerCell::setTimeInterval>("setTimeInterval:")
      .method<&NSDatePickerCell::datePickerElements>("datePickerElements")
      .method<&NSDatePickerCell::setDatePickerElements>("setDatePickerElements:")
      .method<&NSDatePickerCell::datePickerStyle>("datePickerStyle")
      .method<&NSDatePickerCell::setDatePickerStyle>("setDatePickerStyle:")
      .method<&NSDatePickerCell::datePickerMode>("datePickerMode")
      .method<&NSDatePickerCell::setDatePickerMode>("setDatePickerMode:")
      .method<&NSDatePickerCell::calendar>("calendar")
      .method<&NSDatePickerCell::setCalendar>("setCalendar:")
      .method<&NSDatePickerCell::locale>("locale")
      .method<&NSDatePickerCell::setLocale>("setLocale:")
      .method<&NSDatePickerCell::timeZone>("timeZone")
      .method<&NSDatePickerCell::setTimeZone>("setTimeZone:")
      .method<&NSDatePickerCell::delegate>("delegate")
      .method<&NSDatePickerCell::setDelegate>("setDelegate:");
}
