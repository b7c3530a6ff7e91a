// What the plug-in adds to the host's compose editor class (MailDocumentEditor or DocumentEditor,
// by release): the failed-delivery handlers, which do nothing for a message that the delivery
// gate holds back. They run on the host's delivery thread.
#pragma once

#include "platform/runtime/Messaging.h"
#include "plugin/scheduling/VTDFDeliveryQueue.h"  // handleFailedDeliveryOfMessageHook

struct NSError;

namespace sel {
// +handleFailedDeliveryOfMessage:store:error:, the handler as releases up to 10.8 name it.
inline constexpr rt::Hook<"handleFailedDeliveryOfMessage:store:error:",
                          "deferroHandleFailedDeliveryOfMessage:store:error:",
                          void(id, id, NSError*)>
    handleFailedDeliveryOfMessageStoreHook;
}  // namespace sel
