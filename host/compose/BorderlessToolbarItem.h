// The host's toolbar item class of every release: an NSToolbarItem as the platform has it, which
// a plug-in makes its own compose toolbar item of.
#pragma once

#include "platform/runtime/Types.h"

namespace host {

struct HostClassSpec;

Class defineBorderlessToolbarItem(const HostClassSpec& spec);

}  // namespace host
