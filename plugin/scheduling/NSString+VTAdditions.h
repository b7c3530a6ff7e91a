// The plug-in's additions to NSString (category VTDeferroAdditions), installed when the plug-in
// loads:
//   +mailHeaderStringFromDate:  a date in the mail date form "EEE, d MMM yyyy HH:mm:ss ZZZ", in
//                               the default time zone of the moment; nil for no date
//   -containsString:options:    whether rangeOfString:options: finds the argument (never an
//                               empty one)
//   -containsString:            the same with the default, case-sensitive comparison; the
//                               platform's own method stays where it has one
#pragma once

#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"containsString:options:", BOOL(NSString*, NSUInteger)>
    containsString_options;
inline constexpr rt::Selector<"mailHeaderStringFromDate:", NSString*(NSDate*)>
    mailHeaderStringFromDate;
}  // namespace sel
