// The plug-in's additions to NSString (category VTDeferroAdditions), added when the plug-in loads.
#pragma once

#include "platform/foundation/NSString.h"  // containsString:, which the category fills in
#include "platform/runtime/Messaging.h"

struct NSDate;

namespace sel {
// +mailHeaderStringFromDate: a date in the mail date form "EEE, d MMM yyyy HH:mm:ss ZZZ", in
// the default time zone of the moment; nil for no date, a NaN date or one too far out to write.
inline constexpr rt::Selector<"mailHeaderStringFromDate:", NSString*(NSDate*)>
    mailHeaderStringFromDate;
// -containsString:options: whether rangeOfString:options: finds the argument (never an
// empty or missing one).
inline constexpr rt::Selector<"containsString:options:", BOOL(NSString*, NSStringCompareOptions)>
    containsString_options;
// -containsString: is also added, under the platform's own name and declaration, for platform
// releases that lack it; where the platform has it, the platform's method stays.
}  // namespace sel
