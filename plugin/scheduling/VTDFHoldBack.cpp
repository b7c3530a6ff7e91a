#include "plugin/scheduling/VTDFHoldBack.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/VTDFMailDateText.h"
#include "plugin/scheduling/VTDFSchedule.h"

NSString* const VTDFScheduleHeaderKey = NSString::makeImmortal("DeferroDate");
NSString* const VTDFDateHeaderKey = NSString::makeImmortal("Date");

namespace {

// The reader behind +[NSDate dateFromMailHeaderString:], called without the date object that
// method wraps the result in: this runs for thousands of messages per pass and needs only the
// seconds.
bool isStillToCome(NSString* header, double now) {
  if (!header) return false;
  const auto since1970 = VTDFReadMailDate(header->utf16());
  if (!since1970) return false;
  const double sinceReferenceDate = static_cast<double>(*since1970) - Clock::referenceDateFrom1970;
  return VTDFIsStillToCome(sinceReferenceDate - now);
}

}  // namespace

bool VTDFIsHeldBack(id message) {
  id headers = sel::headers(message);
  NSString* date = sel::firstHeaderForKey(headers, VTDFDateHeaderKey);
  NSString* schedule = sel::firstHeaderForKey(headers, VTDFScheduleHeaderKey);
  if (!schedule) return false;
  // One present moment for both headers.
  const double now = Clock::now();
  if (isStillToCome(schedule, now)) return true;
  // Stamping writes both headers with one text, which then needs reading only once.
  if (!date || date == schedule || date->utf16() == schedule->utf16()) return false;
  return isStillToCome(date, now);
}
