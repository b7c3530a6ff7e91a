// The plug-in's additions to NSDate (category VTDeferroAdditions), installed when the plug-in
// loads:
//   -mailHeaderString             the receiver in the mail date form, as
//                                 +[NSString mailHeaderStringFromDate:] writes it
//   +dateFromMailHeaderString:    the date that a mail header's date text gives; nil for nil or
//                                 for a text that does not read as a mail date
#pragma once

#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"dateFromMailHeaderString:", NSDate*(NSString*)>
    dateFromMailHeaderString;
inline constexpr rt::Selector<"mailHeaderString", NSString*()> mailHeaderString;
}  // namespace sel
