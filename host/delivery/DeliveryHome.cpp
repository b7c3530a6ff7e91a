#include "host/delivery/DeliveryHome.h"

namespace host {
namespace {

DeliveryHome*& kept() {
  static DeliveryHome* started = nullptr;  // lives for the process, as the queue does
  return started;
}

}  // namespace

DeliveryHome* deliveryHome() {
  return kept();
}

bool setDeliveryHome(const HostProfile& profile, const std::string& home) {
  if (kept()) return false;
  kept() = new DeliveryHome{profile, home, DeliveryFailures(deliveryFailuresPath(home))};
  return true;
}

}  // namespace host
