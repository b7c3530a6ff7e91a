// The clock-face label put in front of a scheduled date: the clock-face emoji nearest below the
// date's local wall-clock time (a full or a half hour), then a no-break space.
#pragma once

#include "platform/foundation/NSDate.h"
#include "platform/runtime/Ref.h"

struct NSString;

// A string three UTF-16 code units long, one of the 24 the plug-in keeps for the process; null
// for no date or a NaN date. The local time comes from +[NSCalendar currentCalendar], so the
// default time zone of the moment counts.
rt::Ref<NSString> clockStringForDate(NSDate* date);

// The same label without a reference to own, for the paths that draw a row or a header: it
// lives as long as the process.
NSString* VTDFClockLabelForDate(NSDate* date);
NSString* VTDFClockLabelForInterval(NSTimeInterval sinceReferenceDate);
