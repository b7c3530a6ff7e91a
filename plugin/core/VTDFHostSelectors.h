// The host's selectors that the plug-in sends, grouped by the host class that defines them. The
// plug-in never includes a host header; these declarations are its side of the contract, and a
// host that spells or types one differently shows as a runtime fault at the send.
#pragma once

#include "platform/runtime/Messaging.h"

namespace sel {
// MVMailBundle, the base class of the host's plug-ins
inline constexpr rt::Selector<"registerBundle", void()> registerBundle;

// DeliveryQueue
inline constexpr rt::Selector<"sharedDeliveryQueue", id()> sharedDeliveryQueue;
inline constexpr rt::Selector<"resetStateAndReprocessQueue", void()> resetStateAndReprocessQueue;
}  // namespace sel
