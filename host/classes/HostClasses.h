// The host's classes as one release has them: each plain name of the release's profile is
// registered under every spelling the release uses, with the behaviour the host gives it. A
// class without behaviour yet is registered bare, so the plug-in's lookups find it and a hook on
// a selector it lacks logs its warning.
#pragma once

#include "host/classes/HostClass.h"
#include "host/classes/HostProfile.h"

namespace host {

// Registers the classes of `profile`, in the profile's order, each with the definition that
// registered itself under its plain name (DEFERRO_HOST_CLASS). Once per process: a process acts
// as one release.
void defineHostClasses(const HostProfile& profile);

}  // namespace host
