// The host's start as one release on a mail home: the system-version query answers the release,
// its classes are registered under its spellings, MailApp becomes the application with its menu
// bar, the home's mail store opens and the delivery queue is set to deliver its Outbox, and the
// installed bundles (Library/Mail/Bundles of the home) load, each registered plug-in then asked
// whether it has a preferences pane. Then the queue makes its first pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/bundles/MailBundleLoader.h"
#include "host/classes/HostProfile.h"
#include "host/support/Outcome.h"

namespace host {

class MailStore;

// A host that delivers sends what is due in the Outbox from its start; one that only looks (a
// program that lists, shows or inspects) never sends anything, whatever is due, though its
// queue still answers the plug-in and reads the home's failure records.
enum class HostRole { delivers, looksOnly };

struct StartedHost {
  const HostProfile* profile;
  id application;
  std::vector<LoadedBundle> bundles;
  std::uint64_t firstPass = 0;  // the delivery queue's pass at start; 0 without a queue
  Outcome<> storeOpened;        // a failure when the mail store did not open: nothing is delivered
};

// Null profile when `minor` is outside the releases the host can act as. Once per process; the
// home's defaults domain must be configured first.
StartedHost startHost(int minor, const std::string& home, HostRole role = HostRole::delivers);
// As a release or a variant of one (HostProfile::withoutClass). The profile outlives the host.
StartedHost startHost(const HostProfile& profile, const std::string& home,
                      HostRole role = HostRole::delivers);
// Lets the delivery queue's pass that runs finish the message it is delivering, and ends the
// queue's thread, as a quitting host does.
void stopHost();

// Only the home's mail store, for a program that looks at the home without being its host: the
// release's classes registered, the store opened and made the shared one, and no application,
// bundle or delivery. Once per process, instead of startHost; a failure when the release is
// unknown or the store cannot open.
Outcome<MailStore*> openMailStoreOnly(int minor, const std::string& home);

}  // namespace host
