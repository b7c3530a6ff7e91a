// The mail home this process delivers from, as startOutboxDelivery sets it: the release the host
// acts as, the home, and the home's record of failed deliveries. The Outbox pass, the host's own
// delivery of a message and its failed-delivery handler all work for this one home; the last two
// are reached through message sends, which carry nothing but the message, so they find it here.
#pragma once

#include <string>

#include "host/delivery/DeliveryFailures.h"

namespace host {

struct HostProfile;

struct DeliveryHome {
  const HostProfile& profile;
  std::string home;
  DeliveryFailures failures;
};

// Null until set; then the same for the life of the process.
DeliveryHome* deliveryHome();

// Sets it, reading the home's record of failures. Once per process: false, with nothing changed,
// when it was set before.
bool setDeliveryHome(const HostProfile& profile, const std::string& home);

}  // namespace host
