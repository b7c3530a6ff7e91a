// The window controller of a compose window on 10.11: the toolbar's delegate, whose items target
// its content view controller, the ComposeViewController that holds the message.
#pragma once

#include "platform/runtime/Types.h"

namespace host {

struct HostClassSpec;

Class defineComposeWindowController(const HostClassSpec& spec);

}  // namespace host
