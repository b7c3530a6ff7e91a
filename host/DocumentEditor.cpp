/*
 * Registers two run-time classes that each add one class method, the failed-delivery handler, in
 * the form with or without a store argument. Both handlers pass on to recordDeliveryFailure.
 */
#include "host/DocumentEditor.h"

#include "host/HostClassBuilder.h"
#include "host/MailSelectors.h"
#include "host/OutboxDelivery.h"
#include "platform/foundation/NSError.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

void handleFailedDelivery(Class, SEL, id message, NSError* error) {
  recordDeliveryFailure(message, error);
}

// The store is taken only because the selector carries it; without the parameter, error would
// receive the store.
void handleFailedDeliveryWithStore(Class, SEL, id message, id store, NSError* error) {
  recordDeliveryFailure(message, error);
}

}  // namespace

Class defineDocumentEditor(const HostClassSpec& spec) {
  return HostClassBuilder<NSObject>(spec)
      .classMethod<&handleFailedDelivery>(sel::handleFailedDeliveryOfMessage_error)
      .cls();
}

Class defineMailDocumentEditor(const HostClassSpec& spec) {
  return HostClassBuilder<NSObject>(spec)
      .classMethod<&handleFailedDeliveryWithStore>(sel::handleFailedDeliveryOfMessage_store_error)
      .cls();
}

}  // namespace host
