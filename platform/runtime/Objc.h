// Everything a class definition or a call site needs from the runtime.
#pragma once

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Messaging.h"
#include "platform/runtime/NSObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Selector.h"
