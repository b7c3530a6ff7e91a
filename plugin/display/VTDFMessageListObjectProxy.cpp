#include "plugin/display/VTDFMessageListObjectProxy.h"

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/display/VTDFClockString.h"
#include "plugin/display/VTDFOutboxMessage.h"

namespace {

constexpr NSCalendarUnit dayUnits = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay;

// Kept from the first ask on: a change of the user's calendar or zone while the host runs does
// not reach the same-day test.
NSCalendar* currentCalendar(id, SEL) {
  static NSCalendar* const cache =
      static_cast<NSCalendar*>(rt::retainObject(sel::currentCalendar(NSCalendar::classObject())));
  return cache;
}

BOOL isSameDay(id self, SEL, NSDate* date1, NSDate* date2) {
  NSCalendar* calendar = sel::currentCalendar(self);
  NSDateComponents* first = sel::components_fromDate(calendar, dayUnits, date1);
  NSDateComponents* second = sel::components_fromDate(calendar, dayUnits, date2);
  return sel::day(first) == sel::day(second) && sel::month(first) == sel::month(second) &&
         sel::year(first) == sel::year(second);
}

NSString* deferroDateString(id self, SEL) {
  NSString* hostText = sel::dateStringHook.original(self);
  id message = sel::valueForKey(self, "message"_ns);
  if (sel::snippetMessage.isAnsweredBy(message)) message = sel::snippetMessage(message);
  if (!VTDFIsInOwnOutbox(message)) return hostText;
  NSDate* date = VTDFDateHeaderStillToCome(message);
  if (!date) return hostText;
  const bool today = sel::isSameDayWithDate1_date2(self, date, sel::date(NSDate::classObject()));
  id formatter =
      sel::valueForKey(self, today ? "_todayDateFormatter"_ns : "_defaultDateFormatter"_ns);
  NSString* text = sel::stringFromDate(formatter, date);
  if (!text) return hostText;
  return sel::stringByAppendingString(clockStringForDate(date), text);
}

}  // namespace

DEFERRO_CLASS(VTDFMessageListObjectProxy, NSObject) {
  c.hook<&deferroDateString>(sel::dateStringHook);
  c.method<&currentCalendar>(sel::currentCalendar);
  c.method<&isSameDay>(sel::isSameDayWithDate1_date2);
}
