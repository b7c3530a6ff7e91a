/*
 * Holds the home's delivery lock from construction to destruction, letting go only what it took;
 * both run on one thread.
 */
#include "host/delivery/OutboxChange.h"

#include "host/delivery/DeliveryHome.h"
#include "host/delivery/HomeLock.h"

namespace host {

OutboxChange::OutboxChange() {
  if (DeliveryHome* delivering = deliveryHome())
    held_ = HomeLock::of(delivering->home).lockDelivery();
}

OutboxChange::~OutboxChange() {
  if (held_) HomeLock::of(deliveryHome()->home).unlockDelivery();
}

}  // namespace host
