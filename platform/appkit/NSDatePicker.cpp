/*
 * Joins the date picker control to its cell, which holds the date, the range and the settings for
 * showing them. Messages for these properties are forwarded, so the control keeps no copy that
 * could drift from the cell. A person's choice takes a longer path: the cell validates it, the
 * ordinary setter stores it, then the bindings and the action follow. Size comes from the style
 * and elements alone, for sizeToFit and layout alike.
 */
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
  // Forwarded to the cell, so it has to follow the inherited initializer, which makes that cell.
  sel::setBezeled(this, YES);
  return this;
}

namespace {

// Widths of the text of each part of a date in the text styles, and the sizes of the graphical
// style: what the platform's pickers measure with their standard font.
constexpr CGFloat dateTextWidth = 80;
constexpr CGFloat timeTextWidth = 64;
constexpr CGFloat fieldGap = 6;
constexpr CGFloat stepperWidth = 19;
constexpr CGFloat textHeight = 22;

// The default elements in the text-and-stepper style give 80 + 64 + 6 + 19 = 169 by 22. With
// neither date nor time the graphical style is empty, while a text style keeps its height.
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
  frame.size = ::fittingSize(sel::datePickerStyle(this), sel::datePickerElements(this));
  sel::setFrame(this, frame);
}

BOOL NSDatePicker::userSetDateValue(id date) {
  // Tested first, so a disabled picker does not even ask the delegate.
  if (!sel::isEnabled(this)) return NO;
  // A cell of another class has no validatedDate, so the date then goes to the setter as it came.
  auto* pickerCell = rt::dynamicCast<NSDatePickerCell>(cell());
  sel::setDateValue(this, pickerCell ? pickerCell->validatedDate(date) : date);
  // Comes after the setter, so that the bindings carry the stored date and not the proposed one.
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSDatePicker, NSControl) {
  c.classMethod<&NSDatePicker::cellClass>(sel::cellClass);
  c.method<&NSDatePicker::initWithFrame>(sel::initWithFrame)
      .method<&NSDatePicker::sizeToFit>(sel::sizeToFit)
      .method<&NSDatePicker::userSetDateValue>(sel::_userSetDateValue);
  // The date goes to the control's own cell, not to selectedCell as the general value does.
  appkit::forwardToCell<sel::dateValue, sel::setDateValue>(c);
  appkit::forwardToCell<sel::minDate, sel::setMinDate>(c);
  appkit::forwardToCell<sel::maxDate, sel::setMaxDate>(c);
  appkit::forwardToCell<sel::timeInterval, sel::setTimeInterval>(c);
  appkit::forwardToCell<sel::datePickerElements, sel::setDatePickerElements>(c);
  appkit::forwardToCell<sel::datePickerStyle, sel::setDatePickerStyle>(c);
  appkit::forwardToCell<sel::datePickerMode, sel::setDatePickerMode>(c);
  appkit::forwardToCell<sel::calendar, sel::setCalendar>(c);
  appkit::forwardToCell<sel::locale, sel::setLocale>(c);
  appkit::forwardToCell<sel::timeZone, sel::setTimeZone>(c);
  appkit::forwardToCell<sel::delegate, sel::setDelegate>(c);
  appkit::forwardToCell<sel::isBezeled, sel::setBezeled>(c);
}

namespace {

// What layout takes for the picker's size: the size sizeToFit gives it.
NSSize intrinsicPickerSize(NSDatePicker* self, SEL) {
  return ::fittingSize(sel::datePickerStyle(self), sel::datePickerElements(self));
}

}  // namespace

DEFERRO_CATEGORY(NSDatePicker, Layout) {
  c.method<&intrinsicPickerSize>(sel::intrinsicContentSize);
}
