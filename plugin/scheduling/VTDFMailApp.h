// What the plug-in adds to the host's application (MailApp): the Message menu's scheduling
// command, which goes on to the compose window that has the keyboard focus, and that item's
// validation, which enables it exactly when that window's Send would be enabled.
#pragma once

#include "platform/appkit/NSMenuItem.h"
#include "platform/runtime/Messaging.h"

namespace sel {
// -validateMenuItem: for the scheduling item (VTDFMenuItemTag); the host answers for the rest.
inline constexpr rt::Hook<"validateMenuItem:", "deferroValidateMenuItem:", BOOL(NSMenuItem*)>
    validateMenuItemHook;
}  // namespace sel
