// The donor for the host's MessageListObjectProxy (hosts 10.10 and later): the date column of a
// row that waits in the Outbox for a time still to come shows the clock-face label in front of
// the host's date text for that time. The donor also gives the list object -currentCalendar
// (NSCalendar's class selector, sel::currentCalendar): the calendar that was current at the
// first ask, kept for the life of the process.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSString;

namespace sel {
// The host's text for the row's date column, exchanged with the donor's deferroDateString.
inline constexpr rt::Hook<"dateString", "deferroDateString", NSString*()> dateStringHook;
// -isSameDayWithDate1:date2: whether both dates fall on the same day, month and year of the
// cached current calendar.
inline constexpr rt::Selector<"isSameDayWithDate1:date2:", BOOL(NSDate*, NSDate*)>
    isSameDayWithDate1_date2;
}  // namespace sel
