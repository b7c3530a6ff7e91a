#include "platform/appkit/NSDatePicker.h"

#include "platform/foundation/NSString.h"

Class NSDatePicker::cellClass(Class, SEL) {
  return NSDatePickerCell::classObject();
}

id NSDatePicker::initWithFrame(NSRect frame) {
  if (!rt::msgSuper<id>(this, NSDatePicker::classObject(), "initWithFrame:"_sel, frame)) return nil;
  setBezeled(YES);
  return this;
}

id NSDatePicker::dateValue() {
  return forwardToCell<id>("dateValue"_sel);
}
void NSDatePicker::setDateValue(id date) {
  forwardToCell<void>("setDateValue:"_sel, date);
}
id NSDatePicker::minDate() {
  return forwardToCell<id>("minDate"_sel);
}
void NSDatePicker::setMinDate(id date) {
  forwardToCell<void>("setMinDate:"_sel, date);
}
id NSDatePicker::maxDate() {
  return forwardToCell<id>("maxDate"_sel);
}
void NSDatePicker::setMaxDate(id date) {
  forwardToCell<void>("setMaxDate:"_sel, date);
}
NSTimeInterval NSDatePicker::timeInterval() {
  return forwardToCell<NSTimeInterval>("timeInterval"_sel);
}
void NSDatePicker::setTimeInterval(NSTimeInterval interval) {
  forwardToCell<void>("setTimeInterval:"_sel, interval);
}
NSDatePickerElementFlags NSDatePicker::datePickerElements() {
  return forwardToCell<NSDatePickerElementFlags>("datePickerElements"_sel);
}
void NSDatePicker::setDatePickerElements(NSDatePickerElementFlags elements) {
  forwardToCell<void>("setDatePickerElements:"_sel, elements);
}
NSDatePickerStyle NSDatePicker::datePickerStyle() {
  return forwardToCell<NSDatePickerStyle>("datePickerStyle"_sel);
}
void NSDatePicker::setDatePickerStyle(NSDatePickerStyle style) {
  forwardToCell<void>("setDatePickerStyle:"_sel, style);
}
NSDatePickerMode NSDatePicker::datePickerMode() {
  return forwardToCell<NSDatePickerMode>("datePickerMode"_sel);
}
void NSDatePicker::setDatePickerMode(NSDatePickerMode mode) {
  forwardToCell<void>("setDatePickerMode:"_sel, mode);
}
id NSDatePicker::calendar() {
  return forwardToCell<id>("calendar"_sel);
}
void NSDatePicker::setCalendar(id calendar) {
  forwardToCell<void>("setCalendar:"_sel, calendar);
}
id NSDatePicker::locale() {
  return forwardToCell<id>("locale"_sel);
}
void NSDatePicker::setLocale(id locale) {
  forwardToCell<void>("setLocale:"_sel, locale);
}
id NSDatePicker::timeZone() {
  return forwardToCell<id>("timeZone"_sel);
}
void NSDatePicker::setTimeZone(id timeZone) {
  forwardToCell<void>("setTimeZone:"_sel, timeZone);
}
id NSDatePicker::delegate() {
  return forwardToCell<id>("delegate"_sel);
}
void NSDatePicker::setDelegate(id delegate) {
  forwardToCell<void>("setDelegate:"_sel, delegate);
}
BOOL NSDatePicker::isBezeled() {
  return forwardToCell<BOOL>("isBezeled"_sel);
}
void NSDatePicker::setBezeled(BOOL bezeled) {
  forwardToCell<void>("setBezeled:"_sel, bezeled);
}

namespace {

// Widths of the text of each part of a date in the text styles, and the sizes of the graphical
// style: what the platform's pickers measure with their standard font.
constexpr CGFloat dateTextWidth = 80;
constexpr CGFloat timeTextWidth = 64;
constexpr CGFloat fieldGap = 6;
constexpr CGFloat stepperWidth = 19;
constexpr CGFloat textHeight = 22;

NSSize fittingSize(NSDatePickerStyle style, NSDatePickerElementFlags elements) {
  bool date = elements & NSYearMonthDatePickerElementFlag;
  bool time = elements & NSHourMinuteDatePickerElementFlag;
  if (style == NSClockAndCalendarDatePickerStyle) {
    if (date && time) return {278, 148};
    if (time) return {122, 123};
    if (date) return {139, 148};
    return {0, 0};
  }
  CGFloat width =
      (date ? dateTextWidth : 0) + (time ? timeTextWidth : 0) + (date && time ? fieldGap : 0);
  if (style == NSTextFieldAndStepperDatePickerStyle) width += stepperWidth;
  return {width, textHeight};
}

}  // namespace

void NSDatePicker::sizeToFit() {
  NSRect frame = rt::msg<NSRect>(this, "frame"_sel);
  frame.size = fittingSize(datePickerStyle(), datePickerElements());
  rt::msg<void>(this, "setFrame:"_sel, frame);
}

BOOL NSDatePicker::userSetDateValue(id date) {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel)) return NO;
  auto* pickerCell = rt::dynamicCast<NSDatePickerCell>(cell());
  rt::msg<void>(this, "setDateValue:"_sel, pickerCell ? pickerCell->validatedDate(date) : date);
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSDatePicker, NSControl) {
  c.classMethod<&NSDatePicker::cellClass>("cellClass");
  c.method<&NSDatePicker::initWithFrame>("initWithFrame:")
      .method<&NSDatePicker::dateValue>("dateValue")
      .method<&NSDatePicker::setDateValue>("setDateValue:")
      .method<&NSDatePicker::minDate>("minDate")
      .method<&NSDatePicker::setMinDate>("setMinDate:")
      .method<&NSDatePicker::maxDate>("maxDate")
      .method<&NSDatePicker::setMaxDate>("setMaxDate:")
      .method<&NSDatePicker::timeInterval>("timeInterval")
      .method<&NSDatePicker::setTimeInterval>("setTimeInterval:")
      .method<&NSDatePicker::datePickerElements>("datePickerElements")
      .method<&NSDatePicker::setDatePickerElements>("setDatePickerElements:")
      .method<&NSDatePicker::datePickerStyle>("datePickerStyle")
      .method<&NSDatePicker::setDatePickerStyle>("setDatePickerStyle:")
      .method<&NSDatePicker::datePickerMode>("datePickerMode")
      .method<&NSDatePicker::setDatePickerMode>("setDatePickerMode:")
      .method<&NSDatePicker::calendar>("calendar")
      .method<&NSDatePicker::setCalendar>("setCalendar:")
      .method<&NSDatePicker::locale>("locale")
      .method<&NSDatePicker::setLocale>("setLocale:")
      .method<&NSDatePicker::timeZone>("timeZone")
      .method<&NSDatePicker::setTimeZone>("setTimeZone:")
      .method<&NSDatePicker::delegate>("delegate")
      .method<&NSDatePicker::setDelegate>("setDelegate:")
      .method<&NSDatePicker::isBezeled>("isBezeled")
      .method<&NSDatePicker::setBezeled>("setBezeled:")
      .method<&NSDatePicker::sizeToFit>("sizeToFit")
      .method<&NSDatePicker::userSetDateValue>("_userSetDateValue:");
}
