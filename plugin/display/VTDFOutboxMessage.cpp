/*
 * Two tests on a message, used to decide whether its date is shown marked.
 */
#include "plugin/display/VTDFOutboxMessage.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/NSDate+VTAdditions.h"
#include "plugin/scheduling/VTDFSchedule.h"

bool VTDFIsInOwnOutbox(id message) {
  id mailbox = sel::mailbox(message);
  // Compares identity, not content. The null check comes first because two nils would otherwise
  // match, and NO asks the account not to create an Outbox.
  return mailbox && mailbox == sel::outboxMailboxCreateIfNeeded(sel::account(mailbox), NO);
}

NSDate* VTDFDateHeaderStillToCome(id message) {
  NSString* header = sel::firstHeaderForKey(sel::headers(message), "Date"_ns);
  NSDate* date = sel::dateFromMailHeaderString(NSDate::classObject(), header);
  return VTDFIsStillToCome(date) ? date : nil;
}
