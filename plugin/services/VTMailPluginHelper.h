// The offer of the maker's other plug-ins: at most once per host start, one sibling plug-in that
// is not loaded is picked at random from the bundle's list and offered in an alert; "Yes" opens
// its product page. +[VTMailPluginHelper checkForVantrellPlugins] guards the offer so that only
// its first call makes it.
#pragma once

#include <cstdint>

#include "platform/runtime/Objc.h"

struct NSString;

namespace sel {
// +checkForVantrellPlugins: the offer, once per process; the welcome timer's work.
inline constexpr rt::Selector<"checkForVantrellPlugins", void()> checkForVantrellPlugins;
}  // namespace sel

// User-defaults key: while YES, nothing is offered; after each offer, the state of its box.
extern NSString* const VantrellDontAskForPluginsKey;

// The offer itself, without the once-only guard, with the plug-in bundle whose
// "VantrellPluginInfo" list it reads and the random source that picks the sibling.
void VTDFOfferVantrellPlugin(id bundle, std::uint32_t (*random)());
