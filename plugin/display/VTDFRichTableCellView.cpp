#include "plugin/display/VTDFRichTableCellView.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/display/VTDFClockString.h"
#include "plugin/display/VTDFOutboxMessage.h"
#include "plugin/display/VTDFScheduleColor.h"

namespace {

NSInteger hostVersion() {
  static const Class delegate = rt::lookUpClass("VTDeferroPluginDelegate");
  return sel::systemVersionMinor(delegate);
}

// 10.7 and 10.8 tell the Outbox by mailbox identity objects: the one for the message's mailbox
// identifier against the one the mailbox's account answers for its Outbox.
bool isInOwnOutboxByIdentity(id message) {
  static const Class mailAccount = VTDFClassFromString("MailAccount"_ns);
  id identity = sel::mailboxUidForMailboxID(mailAccount, sel::mailboxID(message));
  // Without the first check, a message with no identity would match an account that answers nil,
  // since nil equals nil.
  return identity &&
         identity == sel::outboxMailboxUidCreateIfNeeded(sel::account(sel::mailbox(message)), NO);
}

// The message that stands for the row, if the row is one the label may go on.
id outboxMessageOfRow(id object) {
  const NSInteger version = hostVersion();
  id message = object;
  // snippetMessage is tried on every release, newestMessage only up to 10.8. An object that
  // answers neither is taken as the message itself.
  if (sel::snippetMessage.isAnsweredBy(object))
    message = sel::snippetMessage(object);
  else if (version <= 8 && sel::newestMessage.isAnsweredBy(object))
    message = sel::newestMessage(object);
  switch (version) {
    case 7:
    case 8:
      return isInOwnOutboxByIdentity(message) ? message : nil;
    case 9:
      return VTDFIsInOwnOutbox(message) ? message : nil;
    default:
      return nil;
  }
}

void deferroSetObjectValue(id self, SEL, id object) {
  sel::setObjectValueHook.original(self, object);
  if (!object) return;
  id message = outboxMessageOfRow(object);
  if (!message) return;
  NSDate* date = VTDFDateHeaderStillToCome(message);
  id field = sel::valueForKey(self, "_dateTextField"_ns);
  if (!date || !field) return;
  NSString* text = sel::stringByAppendingString(clockStringForDate(date), sel::stringValue(field));
  NSColor* color =
      sel::isHighlighted(self) ? sel::whiteColor(NSColor::classObject()) : VTDFScheduleColor();
  sel::setTextColor(field, color);
  sel::setStringValue(field, text);
  NSRect frame = sel::frame(field);
  frame.origin.x -= VTDFDateLabelRoom;
  frame.size.width += VTDFDateLabelRoom;
  sel::setFrame(field, frame);
  // Drawn with the rest of the row when the table draws: drawing here, outside any drawing,
  // would lay out and draw the text into a picture that nothing shows.
  sel::setNeedsDisplay(field, YES);
}

}  // namespace

DEFERRO_CLASS(VTDFRichTableCellView, NSObject) {
  c.hook<&deferroSetObjectValue>(sel::setObjectValueHook);
}
