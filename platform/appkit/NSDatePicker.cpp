#include "platform/appkit/NSDatePicker.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

Class NSDatePicker::cellClass(Class, SEL) {
  return NSDatePickerCell::classObject();
}

id NSDatePicker::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, NSDatePicker::classObject(), frame)) return nil;
  setBezeled(YES);
  return this;
}

id NSDatePicker::dateValue() {
  return forwardToCell<id>(sel::dateValue.sel());
}
void NSDatePicker::setDateValue(id date) {
  forwardToCell<void>(sel::setDateValue.sel(), date);
}
id NSDatePicker::minDate() {
  return forwardToCell<id>(sel::minDate.sel());
}
void NSDatePicker::setMinDate(id date) {
  forwardToCell<void>(sel::setMinDate.sel(), date);
}
id NSDatePicker::maxDate() {
  return forwardToCell<id>(sel::maxDate.sel());
}
void NSDatePicker::setMaxDate(id date) {
  forwardToCell<void>(sel::setMaxDate.sel(), date);
}
NSTimeInterval NSDatePicker::timeInterval() {
  return forwardToCell<NSTimeInterval>(sel::timeInterval.sel());
}
void NSDatePicker::setTimeInterval(NSTimeInterval interval) {
  forwardToCell<void>(sel::setTimeInterval.sel(), interval);
}
NSDatePickerElementFlags NSDatePicker::datePickerElements() {
  return forwardToCell<NSDatePickerElementFlags>(sel::datePickerElements.sel());
}
void NSDatePicker::setDatePickerElements(NSDatePickerElementFlags elements) {
  forwardToCell<void>(sel::setDatePickerElements.sel(), elements);
}
NSDatePickerStyle NSDatePicker::datePickerStyle() {
  return forwardToCell<NSDatePickerStyle>(sel::datePickerStyle.sel());
}
void NSDatePicker::setDatePickerStyle(NSDatePickerStyle style) {
  forwardToCell<void>(sel::setDatePickerStyle.sel(), style);
}
NSDatePickerMode NSDatePicker::datePickerMode() {
  return forwardToCell<NSDatePickerMode>(sel::datePickerMode.sel());
}
void NSDatePicker::setDatePickerMode(NSDatePickerMode mode) {
  forwardToCell<void>(sel::setDatePickerMode.sel(), mode);
}
id NSDatePicker::calendar() {
  return forwardToCell<id>(sel::calendar.sel());
}
void NSDatePicker::setCalendar(id calendar) {
  forwardToCell<void>(sel::setCalendar.sel(), calendar);
}
id NSDatePicker::locale() {
  return forwardToCell<id>(sel::locale.sel());
}
void NSDatePicker::setLocale(id locale) {
  forwardToCell<void>(sel::setLocale.sel(), locale);
}
id NSDatePicker::timeZone() {
  return forwardToCell<id>(sel::timeZone.sel());
}
void NSDatePicker::setTimeZone(id timeZone) {
  forwardToCell<void>(sel::setTimeZone.sel(), timeZone);
}
id NSDatePicker::delegate() {
  return forwardToCell<id>(sel::delegate.sel());
}
void NSDatePicker::setDelegate(id delegate) {
  forwardToCell<void>(sel::setDelegate.sel(), delegate);
}
BOOL NSDatePicker::isBezeled() {
  return forwardToCell<BOOL>(sel::isBezeled.sel());
}
void NSDatePicker::setBezeled(BOOL bezeled) {
  forwardToCell<void>(sel::setBezeled.sel(), bezeled);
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
  NSRect frame = sel::frame(this);
  frame.size = fittingSize(datePickerStyle(), datePickerElements());
  sel::setFrame(this, frame);
}

BOOL NSDatePicker::userSetDateValue(id date) {
  if (!sel::isEnabled(this)) return NO;
  auto* pickerCell = rt::dynamicCast<NSDatePickerCell>(cell());
  sel::setDateValue(this, pickerCell ? pickerCell->validatedDate(date) : date);
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSDatePicker, NSControl) {
  c.classMethod<&NSDatePicker::cellClass>(sel::cellClass);
  c.method<&NSDatePicker::initWithFrame>(sel::initWithFrame)
      .method<&NSDatePicker::dateValue>(sel::dateValue)
      .method<&NSDatePicker::setDateValue>(sel::setDateValue)
      .method<&NSDatePicker::minDate>(sel::minDate)
      .method<&NSDatePicker::setMinDate>(sel::setMinDate)
      .method<&NSDatePicker::maxDate>(sel::maxDate)
      .method<&NSDatePicker::setMaxDate>(sel::setMaxDate)
      .method<&NSDatePicker::timeInterval>(sel::timeInterval)
      .method<&NSDatePicker::setTimeInterval>(sel::setTimeInterval)
      .method<&NSDatePicker::datePickerElements>(sel::datePickerElements)
      .method<&NSDatePicker::setDatePickerElements>(sel::setDatePickerElements)
      .method<&NSDatePicker::datePickerStyle>(sel::datePickerStyle)
      .method<&NSDatePicker::setDatePickerStyle>(sel::setDatePickerStyle)
      .method<&NSDatePicker::datePickerMode>(sel::datePickerMode)
      .method<&NSDatePicker::setDatePickerMode>(sel::setDatePickerMode)
      .method<&NSDatePicker::calendar>(sel::calendar)
      .method<&NSDatePicker::setCalendar>(sel::setCalendar)
      .method<&NSDatePicker::locale>(sel::locale)
      .method<&NSDatePicker::setLocale>(sel::setLocale)
      .method<&NSDatePicker::timeZone>(sel::timeZone)
      .method<&NSDatePicker::setTimeZone>(sel::setTimeZone)
      .method<&NSDatePicker::delegate>(sel::delegate)
      .method<&NSDatePicker::setDelegate>(sel::setDelegate)
      .method<&NSDatePicker::isBezeled>(sel::isBezeled)
      .method<&NSDatePicker::setBezeled>(sel::setBezeled)
      .method<&NSDatePicker::sizeToFit>(sel::sizeToFit)
      .method<&NSDatePicker::userSetDateValue>(sel::_userSetDateValue);
}
