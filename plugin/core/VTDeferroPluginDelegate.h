// The plug-in's one long-lived object: its class answers the host version, and making its one
// instance puts the scheduling command into the host's Message menu. It is the target of the
// start-up timers.
#pragma once

#include "platform/runtime/Objc.h"

namespace sel {
// +systemVersionMinor: the N of the running 10.N release, asked at every call.
inline constexpr rt::Selector<"systemVersionMinor", NSInteger()> systemVersionMinor;
// +sharedDelegate: the one instance, made (and the menu item inserted) on the first call.
inline constexpr rt::Selector<"sharedDelegate", id()> sharedDelegate;
// -showWelcome: hands on to the offer of the maker's other plug-ins.
inline constexpr rt::Selector<"showWelcome", void()> showWelcome;
// -checkForUpdate: hands an update request for the plug-in to Mail Plugin Manager.
inline constexpr rt::Selector<"checkForUpdate", void()> checkForUpdate;
// -deferro:, which the menu item sends to the application (added to the host's MailApp).
inline constexpr rt::Selector<"deferro:", void(id)> deferro;
}  // namespace sel

// The item's identity, which the menu validation recognises it by.
inline constexpr NSInteger VTDFMenuItemTag = 441644;
