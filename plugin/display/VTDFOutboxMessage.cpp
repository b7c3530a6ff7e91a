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
  // Compares identity, not content. The null check comes first because two nils would otherwise
  // match, and NO asks the account not to create an Outbox.
  return mailbox && mailbox == sel::outboxMailboxCreateIfNeeded(sel::account(mailbox), NO);
}

// What +[NSDate dateFromMailHeaderString:] reads, read here without the send: every row of the
// list and every header asks.
std::optional<NSTimeInterval> VTDFDateHeaderIntervalStillToCome(id message) {
  auto* header = rt::cast<NSString>(sel::firstHeaderForKey(sel::headers(message), "Date"_ns));
  if (!header) return std::nullopt;
  const std::optional<std::int64_t> since1970 = VTDFReadMailDate(header->utf16());
  if (!since1970) return std::nullopt;
  const NSTimeInterval interval =
      static_cast<NSTimeInterval>(*since1970) - Clock::referenceDateFrom1970;
  if (!VTDFIsStillToCome(interval - Clock::now())) return std::nullopt;
  return interval;
}

NSDate* VTDFDateHeaderStillToCome(id message) {
  const std::optional<NSTimeInterval> interval = VTDFDateHeaderIntervalStillToCome(message);
  return interval ? autoreleased(NSDate::make(*interval)) : nil;
}
