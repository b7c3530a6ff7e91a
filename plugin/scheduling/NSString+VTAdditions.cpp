#include "plugin/scheduling/NSString+VTAdditions.h"

#include <cmath>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "plugin/scheduling/VTDFMailDateText.h"

namespace {

// Past this many seconds from 1970 a double no longer holds whole seconds apart, and the form's
// year would outgrow what any calendar in use can read back.
constexpr double largestWritableSeconds = 4503599627370496.0;

NSString* mailHeaderStringFromDate(Class, SEL, NSDate* date) {
  if (!date) return nil;
  const double since1970 =
      std::floor(sel::timeIntervalSinceReferenceDate(date)) + Clock::referenceDateFrom1970;
  if (!(std::fabs(since1970) < largestWritableSeconds)) return nil;
  // Asked at every call: the default zone is a process setting that may change at any time.
  id zone = sel::defaultTimeZone(NSTimeZone::classObject());
  const NSInteger offset = sel::secondsFromGMTForDate(zone, date);
  const VTDFMailDateText text =
      VTDFWriteMailDate(static_cast<std::int64_t>(since1970), static_cast<int>(offset));
  return autoreleased(NSString::make(std::u16string(text.view())));
}

BOOL containsStringWithOptions(NSString* self, SEL, NSString* other,
                               NSStringCompareOptions options) {
  if (sel::length(other) == 0) return NO;
  const NSRange found = sel::rangeOfString_options(self, other, options);
  return found.location != static_cast<NSUInteger>(NSNotFound);
}

BOOL containsString(NSString* self, SEL, NSString* other) {
  return containsStringWithOptions(self, nullptr, other, 0);
}

}  // namespace

DEFERRO_CATEGORY(NSString, VTDeferroAdditions) {
  c.classMethod<&mailHeaderStringFromDate>(sel::mailHeaderStringFromDate);
  c.method<&containsStringWithOptions>(sel::containsString_options);
  c.method<&containsString>(sel::containsString);
}
