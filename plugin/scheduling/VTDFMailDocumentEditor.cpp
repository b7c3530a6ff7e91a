#include "plugin/scheduling/VTDFMailDocumentEditor.h"

#include "platform/foundation/NSError.h"
#include "platform/runtime/Objc.h"
#include "plugin/scheduling/VTDFHoldBack.h"

namespace {

void handleFailedDeliveryOfMessageStore(Class self, SEL, id message, id store, NSError* error) {
  if (VTDFIsHeldBack(message)) return;
  sel::handleFailedDeliveryOfMessageStoreHook.original(self, message, store, error);
}

}  // namespace

DEFERRO_CLASS(VTDFMailDocumentEditor, NSObject) {
  c.classHook<&handleFailedDeliveryOfMessageStore>(sel::handleFailedDeliveryOfMessageStoreHook);
  c.classHook<&VTDFHandleFailedDeliveryOfMessage>(sel::handleFailedDeliveryOfMessageHook);
}
