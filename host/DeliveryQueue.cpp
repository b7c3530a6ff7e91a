#include "host/DeliveryQueue.h"

#include "host/HostClasses.h"
#include "platform/foundation/NSLog.h"
#include "host/HostClassBuilder.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

id sharedDeliveryQueue(Class self, SEL) { return sharedObjectOf(self); }

}  // namespace

void DeliveryQueue::resetStateAndReprocessQueue() {
  ++passes;
  NSLog("Delivery queue: pass %ld over the Outbox", static_cast<long>(passes));
}

// Registered at run time under the spellings of the release the host acts as.
Class DeliveryQueue::classObject() {
  return hostClass("DeliveryQueue");
}

Class defineDeliveryQueue(const HostClassSpec& spec) {
  return HostClassBuilder<DeliveryQueue>(spec)
      .classMethod<&sharedDeliveryQueue>(sel::sharedDeliveryQueue)
      .method<&DeliveryQueue::resetStateAndReprocessQueue>(sel::resetStateAndReprocessQueue)
      .cls();
}

}  // namespace host
