// Loading the installed plug-in bundles when the host starts: every `*.mailbundle` folder of the
// bundles folder, in name order. A bundle that cannot load is logged in one line that names it and
// says why, and skipped; the host goes on with the next.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Types.h"

namespace host {

struct LoadedBundle {
  std::string path;
  Class principalClass;
};

// Opens each bundle's executable, finds its principal class and sends that class its first
// message, so that the runtime initializes it: that is the bundle's start. On the main thread.
std::vector<LoadedBundle> loadMailBundles(const std::string& bundlesFolder);

}  // namespace host
