// The viewer header's date, marked when it is still to come: the host's formatted date text is
// read back into a date with the current locale's pattern for day, month name, year, hour and
// minute, in the default time zone.
#pragma once

#include "platform/runtime/Ref.h"

struct NSAttributedString;

// The template whose pattern in the current locale the header's date text is read with.
inline constexpr const char* VTDFHeaderDateTemplate = "dMMMMyyyyHHmm";

// An attributed string (immutable, and the same object again for the same text while the
// settings stay) for a header date text that reads as a date more than the schedule
// margin ahead: the clock-face label of that date, then the host's characters, all of it in the
// schedule colour and with no other attribute. Null for nil, for text that does not read as a
// date in that pattern, and for a date that has come.
rt::Ref<NSAttributedString> VTDFDecoratedHeaderDate(NSAttributedString* hostText);
