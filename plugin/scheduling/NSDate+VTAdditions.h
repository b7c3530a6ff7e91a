// The plug-in's additions to NSDate (category VTDeferroAdditions), added when the plug-in loads.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSString;

namespace sel {
// -mailHeaderString: the receiver in the mail date form, as
// +[NSString mailHeaderStringFromDate:] writes it.
inline constexpr rt::Selector<"mailHeaderString", NSString*()> mailHeaderString;
// +dateFromMailHeaderString: the date that a mail header's date text gives; nil for nil or
// for a text that does not read as a mail date.
inline constexpr rt::Selector<"dateFromMailHeaderString:", NSDate*(NSString*)>
    dateFromMailHeaderString;
}  // namespace sel
