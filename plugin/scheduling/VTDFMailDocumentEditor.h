// What the plug-in adds to the host's compose editor class (MailDocumentEditor or DocumentEditor,
// by release): the scheduling command and the redirected Send, which both give the message's
// back end its pending date right before the host's own send; the toolbar item "Deferro"
// (VTDFComposeToolbar.h), whose delegate and validator the editor is; and the failed-delivery
// handlers, which do nothing for a message that the delivery gate holds back and run on the
// host's delivery thread.
#pragma once

#include "platform/runtime/Messaging.h"
#include "plugin/scheduling/VTDFDeliveryQueue.h"  // handleFailedDeliveryOfMessageHook

struct NSError;

namespace sel {
// -send:, the compose window's Send. A message whose source carries a schedule still to come
// asks whether to keep it; every other message is stamped with the present moment and leaves.
inline constexpr rt::Hook<"send:", "send_deferro:", void(id)> sendHook;

// +handleFailedDeliveryOfMessage:store:error:, the handler as releases up to 10.8 name it.
inline constexpr rt::Hook<"handleFailedDeliveryOfMessage:store:error:",
                          "deferroHandleFailedDeliveryOfMessage:store:error:",
                          void(id, id, NSError*)>
    handleFailedDeliveryOfMessageStoreHook;
}  // namespace sel

// The compose commands, which the editor donors of every release carry (10.11's compose view
// controller as much as the other releases' editors):
// -deferro: asks when the message is to leave, then sends it with that schedule;
void VTDFComposeDeferro(id editor, SEL, id sender);
// the code of sendHook.
void VTDFComposeSend(id editor, SEL, id sender);
