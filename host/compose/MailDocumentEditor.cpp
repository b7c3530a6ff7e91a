// The mail compose editor of releases up to 10.8: on 10.7 a DocumentEditor that sends, on the
// others the whole editor itself. Its class side has the failed-delivery handler with a store
// argument.

#include "host/classes/HostClassBuilder.h"
#include "host/classes/MailSelectors.h"
#include "host/compose/DocumentEditor.h"
#include "host/delivery/DeliveryFailures.h"
#include "platform/foundation/NSError.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

void handleFailedDeliveryWithStore(Class, SEL, id message, id, NSError* error) {
  recordDeliveryFailure(message, error);
}

}  // namespace

DEFERRO_HOST_CLASS(MailDocumentEditor) {
  HostClassBuilder<DocumentEditor> c(spec, editorBase(spec));
  // Beneath a DocumentEditor (10.7) the editor, its toolbar among it, is inherited, so that what
  // a plug-in changes on the document editor holds for every mail editor too.
  if (spec.hostClass.base != "DocumentEditor") addEditorMethods(c);
  addSendMethod(c);
  c.classMethod<&handleFailedDeliveryWithStore>(sel::handleFailedDeliveryOfMessage_store_error);
  return c.cls();
}

}  // namespace host
