// The base class of the host's plug-ins: a plug-in's principal class registers itself with it,
// and the host asks each registered class whether it brings a preferences pane.
#pragma once

#include <string>

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"registerBundle", void()> registerBundle;
inline constexpr rt::Selector<"hasPreferencesPanel", BOOL()> hasPreferencesPanel;
}  // namespace sel

namespace host {

struct HostClassSpec;
Class defineMVMailBundle(const HostClassSpec& spec);
}
