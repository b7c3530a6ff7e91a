// The host's one delivery queue. A pass offers the Outbox to delivery; passes come when the host
// starts and on every resetStateAndReprocessQueue.
#pragma once

#include <string>

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"sharedDeliveryQueue", id()> sharedDeliveryQueue;
inline constexpr rt::Selector<"resetStateAndReprocessQueue", void()> resetStateAndReprocessQueue;
}  // namespace sel

namespace host {

struct HostClassSpec;

struct DeliveryQueue : NSObject {
  DEFERRO_OBJECT(DeliveryQueue, NSObject);
  NSInteger passes = 0;

  void resetStateAndReprocessQueue();
};

Class defineDeliveryQueue(const HostClassSpec& spec);

}  // namespace host
