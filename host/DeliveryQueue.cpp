#include "host/DeliveryQueue.h"

#include <map>

#include "host/HostClasses.h"
#include "platform/foundation/NSLog.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

// One queue per class, made on first demand and kept for the process.
id sharedDeliveryQueue(Class self, SEL) {
  // Kept for the process, and never destroyed: objects may still send to them at exit.
  static auto* queues = new std::map<Class, id>;
  id& queue = (*queues)[self];
  if (!queue) queue = rt::createInstance(self);
  return queue;
}

}  // namespace

void DeliveryQueue::resetStateAndReprocessQueue() {
  ++passes;
  NSLog("Delivery queue: pass %ld over the Outbox", static_cast<long>(passes));
}

// Registered at run time under the spellings of the release the host acts as.
Class DeliveryQueue::classObject() {
  return hostClass("DeliveryQueue");
}

Class defineDeliveryQueue(const std::string& name, Class base) {
  return rt::ClassBuilder<DeliveryQueue>(name, base)
      .classMethod<&sharedDeliveryQueue>(sel::sharedDeliveryQueue)
      .method<&DeliveryQueue::resetStateAndReprocessQueue>(sel::resetStateAndReprocessQueue)
      .cls();
}

}  // namespace host
