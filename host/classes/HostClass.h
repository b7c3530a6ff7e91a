// What the code of a host class asks of the registry of host classes: the class that stands for
// a plain name on the release the process acts as, and the one shared object of a class.
#pragma once

#include <string>

#include "platform/runtime/Types.h"

namespace host {

// The class registered for `plainName` in its first spelling; null when the release lacks it.
Class hostClass(const std::string& plainName);

// The one object of `cls` that its class's shared-instance method answers, made on first demand
// and kept for the process.
id sharedObjectOf(Class cls);

}  // namespace host
