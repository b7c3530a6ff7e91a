#include "host/MailHost.h"

#include "host/delivery/DeliveryQueue.h"
#include "host/classes/HostClasses.h"
#include "host/bundles/MVMailBundle.h"
#include "host/MailApp.h"
#include "host/store/MailStore.h"
#include "host/delivery/OutboxDelivery.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"

namespace host {

StartedHost startHost(int minor, const std::string& home) {
  const HostProfile* profile = hostProfile(minor);
  if (!profile) return {};
  return startHost(*profile, home);
}

StartedHost startHost(const HostProfile& profile, const std::string& home) {
  SystemVersion::setMinor(profile.minor);
  defineHostClasses(profile);
  id application = makeMailApp();
  std::string problem;
  if (auto store = MailStore::open(home, &problem)) {
    MailStore::setShared(std::move(store));
    startOutboxDelivery(profile, home);
  } else {
    NSLog("The mail store of %s cannot open: %s", home.c_str(), problem.c_str());
  }
  auto bundles = loadMailBundles(home + "/Library/Mail/Bundles");
  // The host has no preferences window; a plug-in's answer is asked for, as a host asks it.
  for (Class plugin : registeredBundles()) sel::hasPreferencesPanel(plugin);
  std::uint64_t firstPass = 0;
  if (DeliveryQueue* queue = DeliveryQueue::shared()) firstPass = queue->requestPass();
  return {&profile, application, std::move(bundles), firstPass, problem};
}

MailStore* openMailStoreOnly(int minor, const std::string& home, std::string* problem) {
  const HostProfile* profile = hostProfile(minor);
  if (!profile) {
    if (problem) *problem = "the host cannot act as release 10." + std::to_string(minor);
    return nullptr;
  }
  SystemVersion::setMinor(profile->minor);
  defineHostClasses(*profile);
  auto store = MailStore::open(home, problem);
  return store ? MailStore::setShared(std::move(store)) : nullptr;
}

void stopHost() {
  if (DeliveryQueue* queue = DeliveryQueue::shared()) queue->stop();
}

}  // namespace host
