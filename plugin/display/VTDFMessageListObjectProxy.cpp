#include "plugin/display/VTDFMessageListObjectProxy.h"

#include <optional>
#include <string>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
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
NSCalendar* keptCalendar() {
  static NSCalendar* const cache =
      static_cast<NSCalendar*>(rt::retainObject(sel::currentCalendar(NSCalendar::classObject())));
  return cache;
}

NSCalendar* currentCalendar(id, SEL) {
  return keptCalendar();
}

// The calendar's fields compared as they come, without a components object for each date. A
// missing date has no components, whose fields all read as zero.
NSDateComponents::Fields dayOf(NSCalendar* calendar, std::optional<NSTimeInterval> instant) {
  if (!calendar || !instant) return NSDateComponents::Fields{0, 0, 0, 0, 0, 0, 0};
  return calendar->fields(dayUnits, *instant);
}

bool sameDay(NSCalendar* calendar, std::optional<NSTimeInterval> instant1,
             std::optional<NSTimeInterval> instant2) {
  if (calendar && instant1 && instant2) return calendar->onSameDay(*instant1, *instant2);
  const NSDateComponents::Fields first = dayOf(calendar, instant1);
  const NSDateComponents::Fields second = dayOf(calendar, instant2);
  return first.day == second.day && first.month == second.month && first.year == second.year;
}

std::optional<NSTimeInterval> instantOf(NSDate* date) {
  if (!date) return std::nullopt;
  return intervalOf(date);
}

BOOL isSameDay(id self, SEL, NSDate* date1, NSDate* date2) {
  return sameDay(rt::cast<NSCalendar>(sel::currentCalendar(self)), instantOf(date1),
                 instantOf(date2));
}

// What -stringFromDate: answers, asked of the platform's formatter directly (no date object, no
// send) when the host's formatter is one.
NSString* formattedDate(id formatter, NSTimeInterval instant) {
  if (!formatter) return nil;
  if (formatter->isa == NSDateFormatter::classObject())
    return static_cast<NSDateFormatter*>(formatter)->formattedText(instant);
  return rt::cast<NSString>(sel::stringFromDate(formatter, autoreleased(NSDate::make(instant))));
}

NSString* deferroDateString(id self, SEL) {
  NSString* hostText = sel::dateStringHook.original(self);
  id message = sel::valueForKey(self, "message"_ns);
  if (sel::snippetMessage.isAnsweredBy(message)) message = sel::snippetMessage(message);
  if (!VTDFIsInOwnOutbox(message)) return hostText;
  const std::optional<NSTimeInterval> due = VTDFDateHeaderIntervalStillToCome(message);
  if (!due) return hostText;
  // What isSameDayWithDate1:date2: answers for the date and now, asked without the sends and
  // without date objects: every row asks.
  const bool today = sameDay(keptCalendar(), *due, Clock::now());
  id formatter =
      sel::valueForKey(self, today ? "_todayDateFormatter"_ns : "_defaultDateFormatter"_ns);
  NSString* text = formattedDate(formatter, *due);
  if (!text) return hostText;
  // The label and the text put together at once, rather than joined by a send that copies both.
  NSString* label = VTDFClockLabelForInterval(*due);
  if (!label) return nil;  // as a send to no label answers
  std::u16string joined;
  joined.reserve(label->utf16().size() + text->utf16().size());
  joined.append(label->utf16()).append(text->utf16());
  return autoreleased(NSString::make(std::move(joined)));
}

}  // namespace

DEFERRO_CLASS(VTDFMessageListObjectProxy, NSObject) {
  c.hook<&deferroDateString>(sel::dateStringHook);
  c.method<&currentCalendar>(sel::currentCalendar);
  c.method<&isSameDay>(sel::isSameDayWithDate1_date2);
}
