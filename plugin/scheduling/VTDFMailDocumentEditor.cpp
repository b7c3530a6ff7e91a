#include "plugin/scheduling/VTDFMailDocumentEditor.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/NSDate+VTAdditions.h"
#include "plugin/scheduling/VTDFComposeBackEnd.h"
#include "plugin/scheduling/VTDFComposeToolbar.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/scheduling/VTDFHoldBack.h"
#include "plugin/scheduling/VTDFSchedule.h"

namespace {

void handleFailedDeliveryOfMessageStore(Class self, SEL, id message, id store, NSError* error) {
  if (VTDFIsHeldBack(message)) return;
  sel::handleFailedDeliveryOfMessageStoreHook.original(self, message, store, error);
}

id backEndOf(id editor) {
  return sel::backEnd.isAnsweredBy(editor) ? sel::backEnd(editor) : nil;
}

NSWindow* windowOf(id editor) {
  return sel::window.isAnsweredBy(editor) ? rt::dynamicCast<NSWindow>(sel::window(editor)) : nil;
}

// The schedule of the message the window was opened from; nil when it has none that reads.
NSDate* sourceSchedule(id backEnd) {
  NSString* text =
      sel::firstHeaderForKey(sel::originalMessageHeaders(backEnd), VTDFScheduleHeaderKey);
  return sel::dateFromMailHeaderString(NSDate::classObject(), text);
}

// The host's own send, with `date` pending for the message it builds. A send that builds no
// message (the host refuses it, for a bad address say) leaves the date pending, where the next
// message of any window would take it up: it is taken back. Answers whether the send took it.
bool sendWithPendingDate(id editor, id sender, id backEnd, NSDate* date) {
  sel::setDeferroDate(backEnd, date);
  sel::sendHook.original(editor, sender);
  if (!date || sel::deferroDate(backEnd) != date) return true;
  sel::setDeferroDate(backEnd, nil);
  return false;
}

void showOutbox() {
  Class storage = VTDFClassFromString("MailboxesOutlineViewStateStorage"_ns);
  sel::setShouldShowOutbox(sel::sharedInstance(storage), YES);
}

rt::Ref<VTDFDialogController> dialogOver(id editor) {
  return rt::make<VTDFDialogController>(sel::initWithWindow, windowOf(editor));
}

}  // namespace

void VTDFComposeDeferro(id editor, SEL, id sender) {
  id backEnd = backEndOf(editor);
  id chosen = sourceSchedule(backEnd);
  int code = sel::askUserWhenToSendEmail(dialogOver(editor), &chosen);
  rt::Ref<NSDate> date = rt::dynamicCast<NSDate>(chosen);
  if (code == VTDFDialogCancelled || !VTDFDialogAnswered(code) || !date) return;
  if (!VTDFIsStillToCome(date)) {
    sendWithPendingDate(editor, sender, backEnd, nil);
    return;
  }
  // Only a message that was built with the schedule is waiting in the Outbox.
  if (sendWithPendingDate(editor, sender, backEnd, date)) showOutbox();
}

void VTDFComposeSend(id editor, SEL, id sender) {
  id backEnd = backEndOf(editor);
  rt::Ref<NSDate> schedule = sourceSchedule(backEnd);
  if (VTDFIsStillToCome(schedule)) {
    int code = sel::askUserWhenToSendUpdatedEmailWithDate(dialogOver(editor), schedule);
    if (code == VTDFDialogCancelled || !VTDFDialogAnswered(code)) return;
    if (code == VTDFDialogConfirmed) {
      sendWithPendingDate(editor, sender, backEnd, schedule);
      return;
    }
  }
  // Stamped with its sending time, which the delivery gate lets pass at once: every message
  // sent from a compose window carries the schedule header.
  sendWithPendingDate(editor, sender, backEnd, rt::cast<NSDate>(sel::date(NSDate::classObject())));
}

DEFERRO_CLASS(VTDFMailDocumentEditor, NSObject) {
  c.method<&VTDFComposeDeferro>(sel::deferro);
  c.hook<&VTDFComposeSend>(sel::sendHook);
  c.hook<&VTDFToolbarDefaultItemIdentifiers>(sel::toolbarDefaultItemIdentifiersHook);
  c.hook<&VTDFToolbarAllowedItemIdentifiers>(sel::toolbarAllowedItemIdentifiersHook);
  c.hook<&VTDFToolbarItemForItemIdentifier>(sel::toolbarItemForItemIdentifierHook);
  c.hook<&VTDFValidateToolbarItem>(sel::validateToolbarItemHook);
  c.classHook<&handleFailedDeliveryOfMessageStore>(sel::handleFailedDeliveryOfMessageStoreHook);
  c.classHook<&VTDFHandleFailedDeliveryOfMessage>(sel::handleFailedDeliveryOfMessageHook);
}
