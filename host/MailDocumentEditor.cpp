#include "host/MailDocumentEditor.h"

#include "host/DocumentEditor.h"
#include "host/HostClassBuilder.h"
#include "host/MailSelectors.h"
#include "host/OutboxDelivery.h"
#include "platform/foundation/NSError.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

void handleFailedDeliveryWithStore(Class, SEL, id message, id, NSError* error) {
  recordDeliveryFailure(message, error);
}

}  // namespace

Class defineMailDocumentEditor(const HostClassSpec& spec) {
  HostClassBuilder<DocumentEditor> c(spec, editorBase(spec));
  // Beneath a DocumentEditor (10.7) the editor, its toolbar among it, is inherited, so that what
  // a plug-in changes on the document editor holds for every mail editor too.
  if (spec.hostClass.base != "DocumentEditor") addEditorMethods(c);
  addSendMethod(c);
  c.classMethod<&handleFailedDeliveryWithStore>(sel::handleFailedDeliveryOfMessage_store_error);
  return c.cls();
}

}  // namespace host
