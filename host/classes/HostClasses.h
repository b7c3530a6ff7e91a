// The host's classes as one release has them: each plain name of the release's profile is
// registered under every spelling the release uses, with the behaviour the host gives it. A
// class without behaviour yet is registered bare, so the plug-in's lookups find it and a hook on
// a selector it lacks logs its warning.
#pragma once

#include <string>
#include <vector>

#include "host/classes/HostProfile.h"
#include "platform/runtime/Types.h"

namespace host {

// Registers the classes of `profile`. Once per process: a process acts as one release.
void defineHostClasses(const HostProfile& profile);

// The class registered for `plainName` in its first spelling; null when the release lacks it.
Class hostClass(const std::string& plainName);

// The one object of `cls` that its class's shared-instance method answers, made on first demand
// and kept for the process.
id sharedObjectOf(Class cls);

// The classes that sent +registerBundle, in order.
const std::vector<Class>& registeredBundles();

}  // namespace host
