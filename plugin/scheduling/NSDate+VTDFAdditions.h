// The plug-in's additions to NSDate (category VTDFAdditions), added when the plug-in loads.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSString;

namespace sel {
// -vtdfMailHeaderString: the receiver in the mail date form, as
// +[NSString vtdfMailHeaderStringFromDate:] writes it.
inline constexpr rt::Selector<"vtdfMailHeaderString", NSString*()> vtdfMailHeaderString;
// +vtdfDateFromMailHeaderString: the date that a mail header's date text gives; nil for nil or
// for a text that does not read as a mail date.
inline constexpr rt::Selector<"vtdfDateFromMailHeaderString:", NSDate*(NSString*)>
    vtdfDateFromMailHeaderString;
}  // namespace sel
