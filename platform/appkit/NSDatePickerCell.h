// The state of a date picker: the date it shows and the range it keeps it in, which parts of
// a date it shows, and the calendar, time zone and locale it shows them with.
#pragma once

#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/runtime/Messaging.h"

using NSTimeInterval = double;
DEFERRO_ENCODING(NSTimeInterval*, "^d");

enum NSDatePickerStyle : NSUInteger {
  NSTextFieldAndStepperDatePickerStyle = 0,
  NSClockAndCalendarDatePickerStyle = 1,
  NSTextFieldDatePickerStyle = 2,
};

enum NSDatePickerMode : NSUInteger {
  NSSingleDateMode = 0,
  NSRangeDateMode = 1,
};

using NSDatePickerElementFlags = NSUInteger;
inline constexpr NSDatePickerElementFlags NSHourMinuteDatePickerElementFlag = 0x000c;
inline constexpr NSDatePickerElementFlags NSHourMinuteSecondDatePickerElementFlag = 0x000e;
inline constexpr NSDatePickerElementFlags NSTimeZoneDatePickerElementFlag = 0x0010;
inline constexpr NSDatePickerElementFlags NSYearMonthDatePickerElementFlag = 0x00c0;
inline constexpr NSDatePickerElementFlags NSYearMonthDayDatePickerElementFlag = 0x00e0;
inline constexpr NSDatePickerElementFlags NSEraDatePickerElementFlag = 0x0100;

struct NSDatePickerCell : NSActionCell {
  DEFERRO_OBJECT(NSDatePickerCell, NSActionCell);

  // A new picker shows the present moment.
  id initTextCell(id string);

  id dateValue() { return sel::objectValue(this); }
  void setDateValue(id date) { sel::setObjectValue(this, date); }
  // The date is kept within the minimum and maximum dates, whichever are set; a value that is
  // no date is refused.
  void setObjectValue(id date);
  id minDate() const { return own_.minDate.get(); }
  void setMinDate(id date);
  id maxDate() const { return own_.maxDate.get(); }
  void setMaxDate(id date);
  // The date moved into the range [minDate, maxDate].
  id clampedDate(id date) const;

  NSTimeInterval timeInterval() const { return own_.timeInterval; }
  void setTimeInterval(NSTimeInterval interval) { own_.timeInterval = interval; }
  NSDatePickerElementFlags datePickerElements() const { return own_.elements; }
  void setDatePickerElements(NSDatePickerElementFlags elements) { own_.elements = elements; }
  NSDatePickerStyle datePickerStyle() const { return own_.style; }
  void setDatePickerStyle(NSDatePickerStyle style) { own_.style = style; }
  NSDatePickerMode datePickerMode() const { return own_.mode; }
  void setDatePickerMode(NSDatePickerMode mode) { own_.mode = mode; }
  id calendar() const { return own_.calendar.get(); }
  void setCalendar(id calendar) { own_.calendar = calendar; }
  id locale() const { return own_.locale.get(); }
  void setLocale(id locale) { own_.locale = locale; }
  id timeZone() const { return own_.timeZone.get(); }
  void setTimeZone(id timeZone) { own_.timeZone = timeZone; }
  id delegate() const { return own_.delegate; }
  void setDelegate(id delegate) { own_.delegate = delegate; }

  // What a person's choice of `date` becomes: the delegate may correct it
  // (datePickerCell:validateProposedDateValue:timeInterval:), then the range applies.
  id validatedDate(id date);

  // The text styles show the date as text in the cell's locale and time zone (with a stepper
  // beside it in the text-and-stepper style); the graphical style shows a month with the
  // chosen day marked and a clock face with hands, each as large as the picker's fitting size.
  void drawWithFrameInView(NSRect frame, id view);
  void drawInteriorWithFrameInView(NSRect frame, id view);
  // The text a text style shows: the date's and the time's parts that the elements name.
  id dateText();
  // Where the graphical style draws `day` of the shown month in a cell drawn in `frame`;
  // empty for a day the month does not have, or when no month is shown.
  NSRect frameOfDay(NSInteger day, NSRect frame, bool flipped);

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    rt::Ref<NSObject> minDate;
    rt::Ref<NSObject> maxDate;
    rt::Ref<NSObject> calendar;
    rt::Ref<NSObject> locale;
    rt::Ref<NSObject> timeZone;
    id delegate = nullptr;  // not retained
    NSTimeInterval timeInterval = 0;
    NSDatePickerElementFlags elements =
        NSYearMonthDayDatePickerElementFlag | NSHourMinuteSecondDatePickerElementFlag;
    NSDatePickerStyle style = NSTextFieldAndStepperDatePickerStyle;
    NSDatePickerMode mode = NSSingleDateMode;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"calendar", id()> calendar;
inline constexpr rt::Selector<"datePickerCell:validateProposedDateValue:timeInterval:",
                              void(NSDatePickerCell*, id*, NSTimeInterval*)>
    datePickerCell_validateProposedDateValue_timeInterval;
inline constexpr rt::Selector<"datePickerElements", NSUInteger()> datePickerElements;
inline constexpr rt::Selector<"datePickerMode", NSDatePickerMode()> datePickerMode;
inline constexpr rt::Selector<"datePickerStyle", NSDatePickerStyle()> datePickerStyle;
inline constexpr rt::Selector<"dateValue", id()> dateValue;
inline constexpr rt::Selector<"maxDate", id()> maxDate;
inline constexpr rt::Selector<"minDate", id()> minDate;
inline constexpr rt::Selector<"setCalendar:", void(id)> setCalendar;
inline constexpr rt::Selector<"setDatePickerElements:", void(NSUInteger)> setDatePickerElements;
inline constexpr rt::Selector<"setDatePickerMode:", void(NSDatePickerMode)> setDatePickerMode;
inline constexpr rt::Selector<"setDatePickerStyle:", void(NSDatePickerStyle)> setDatePickerStyle;
inline constexpr rt::Selector<"setDateValue:", void(id)> setDateValue;
inline constexpr rt::Selector<"setMaxDate:", void(id)> setMaxDate;
inline constexpr rt::Selector<"setMinDate:", void(id)> setMinDate;
inline constexpr rt::Selector<"setTimeInterval:", void(double)> setTimeInterval;
}  // namespace sel
