// The host's start as one release: the system-version query answers the release, its classes are
// registered under its spellings, MailApp becomes the application with its menu bar, and the
// installed bundles load, each registered plug-in then asked whether it has a preferences pane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostProfile.h"
#include "host/MailBundleLoader.h"

namespace host {

struct StartedHost {
  const HostProfile* profile;
  id application;
  std::vector<LoadedBundle> bundles;
  std::uint64_t firstPass = 0;  // the delivery queue's pass at start; 0 without a queue
};

// Null profile when `minor` is outside the releases the host can act as. Once per process.
StartedHost startHost(int minor, const std::string& bundlesFolder);
// As a release or a variant of one (HostProfile::withoutClass). The profile outlives the host.
StartedHost startHost(const HostProfile& profile, const std::string& bundlesFolder);
// Lets the delivery queue's pass that runs finish and ends its thread, as a quitting host does.
void stopHost();

}  // namespace host
