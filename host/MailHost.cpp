#include "host/MailHost.h"

#include "host/DeliveryQueue.h"
#include "host/HostClasses.h"
#include "host/MVMailBundle.h"
#include "host/MailApp.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"

namespace host {

StartedHost startHost(int minor, const std::string& bundlesFolder) {
  const HostProfile* profile = hostProfile(minor);
  if (!profile) return {nullptr, nullptr, {}};
  return startHost(*profile, bundlesFolder);
}

StartedHost startHost(const HostProfile& profile, const std::string& bundlesFolder) {
  SystemVersion::setMinor(profile.minor);
  defineHostClasses(profile);
  id application = makeMailApp();
  auto bundles = loadMailBundles(bundlesFolder);
  // The host has no preferences window; a plug-in's answer is asked for, as a host asks it.
  for (Class plugin : registeredBundles()) sel::hasPreferencesPanel(plugin);
  std::uint64_t firstPass = 0;
  if (DeliveryQueue* queue = DeliveryQueue::shared()) firstPass = queue->requestPass();
  return {&profile, application, std::move(bundles), firstPass};
}

void stopHost() {
  if (DeliveryQueue* queue = DeliveryQueue::shared()) queue->stop();
}

}  // namespace host
