#include "plugin/display/VTDFOutboxMessage.h"

#include <cstdint>
#include <optional>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/VTDFMailDateText.h"
#include "plugin/scheduling/VTDFSchedule.h"

bool VTDFIsInOwnOutbox(id message) {
  id mailbox = sel::mailbox(message);
  return mailbox && mailbox == sel::outboxMailboxCreateIfNeeded(sel::account(mailbox), NO);
}

// What +[NSDate dateFromMailHeaderString:] reads, read here without the send, and a date object
// made only for a date still to come: every row of the list and every header asks.
NSDate* VTDFDateHeaderStillToCome(id message) {
  auto* header = rt::cast<NSString>(sel::firstHeaderForKey(sel::headers(message), "Date"_ns));
  if (!header) return nil;
  const std::optional<std::int64_t> since1970 = VTDFReadMailDate(header->utf16());
  if (!since1970) return nil;
  const NSTimeInterval interval =
      static_cast<NSTimeInterval>(*since1970) - Clock::referenceDateFrom1970;
  if (!VTDFIsStillToCome(interval - Clock::now())) return nil;
  return autoreleased(NSDate::make(interval));
}
