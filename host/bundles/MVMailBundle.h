// The base class of the host's plug-ins: a plug-in's principal class registers itself with it,
// and the host asks each registered class whether it brings a preferences pane.
#pragma once

#include <vector>

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"registerBundle", void()> registerBundle;
inline constexpr rt::Selector<"hasPreferencesPanel", BOOL()> hasPreferencesPanel;
}  // namespace sel

namespace host {

// The classes that sent +registerBundle, in order.
const std::vector<Class>& registeredBundles();

}  // namespace host
