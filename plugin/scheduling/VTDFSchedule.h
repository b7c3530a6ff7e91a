// When a scheduled time counts as still to come. The delivery gate, the schedule commands, the
// dialog and the list and viewer labels all decide with this one margin, so a message that the
// list shows as waiting is one that the gate holds back.
#pragma once

#include "platform/foundation/NSDate.h"

// Seconds; a date exactly this far ahead has come.
inline constexpr NSTimeInterval VTDFScheduleMargin = 5.0;

// Whether `date` lies more than the margin after the present moment; false for nil.
bool VTDFIsStillToCome(NSDate* date);
// The same for a number of seconds from now.
constexpr bool VTDFIsStillToCome(NSTimeInterval secondsAhead) {
  return secondsAhead > VTDFScheduleMargin;
}
