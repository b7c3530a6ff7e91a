// The plug-in's principal class. The host sends it its first message while loading the bundle;
// its `initialize` is the bootstrap: it makes the class a host plug-in, installs the hooks of
// the running host version, registers the defaults, starts the queue timer and the two start-up
// timers, and records the bundle version. Everything it installs stays until the host quits.
#pragma once

#include "platform/runtime/Objc.h"

struct NSString;

namespace sel {
// +hasPreferencesPanel: NO; the plug-in adds no pane to the host's preferences.
inline constexpr rt::Selector<"hasPreferencesPanel", BOOL()> hasPreferencesPanel;
}  // namespace sel

// The user-defaults key under which the bundle version of the last start is kept.
extern NSString* const VTDFDeferroVersionKey;
