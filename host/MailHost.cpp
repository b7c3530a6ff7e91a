/*
 * Brings the process up as one release, either as a full host or with the mail store alone. Both
 * ways set the system version and define the classes before the store opens. A store that cannot
 * open ends openMailStoreOnly, while startHost carries on with the application and bundles and
 * returns the failure in its result.
 */
#include "host/MailHost.h"

#include "host/MailApp.h"
#include "host/bundles/MVMailBundle.h"
#include "host/classes/HostClasses.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/OutboxDelivery.h"
#include "host/store/MailStore.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"

namespace host {

StartedHost startHost(int minor, const std::string& home, HostRole role) {
  const HostProfile* profile = hostProfile(minor);
  if (!profile) return {};
  return startHost(*profile, home, role);
}

StartedHost startHost(const HostProfile& profile, const std::string& home, HostRole role) {
  SystemVersion::setMinor(profile.minor);
  defineHostClasses(profile);
  id application = makeMailApp();
  Outcome<std::unique_ptr<MailStore>> store = MailStore::open(home);
  // Stays a success unless the open fails; the first pass below depends on it.
  Outcome<> storeOpened;
  if (store) {
    MailStore::setShared(std::move(*store));
    startOutboxDelivery(profile, home, role == HostRole::delivers);
  } else {
    NSLog("The mail store of %s cannot open: %s", home.c_str(), store.reason().c_str());
    storeOpened = store.failed();
  }
  // Loading runs plug-in code, so it comes after the shared store and delivery are set up, and
  // before the first pass, which then meets whatever the plug-ins changed.
  auto bundles = loadMailBundles(home + "/Library/Mail/Bundles");
  // The host has no preferences window; a plug-in's answer is asked for, as a host asks it.
  for (Class plugin : registeredBundles()) sel::hasPreferencesPanel(plugin);
  // Remains 0 when no pass is requested: no queue, a role that only looks, or no store.
  std::uint64_t firstPass = 0;
  // Without a store there is nothing to deliver, and a pass would race the process's exit.
  if (DeliveryQueue* queue = DeliveryQueue::shared();
      queue && role == HostRole::delivers && storeOpened)
    firstPass = queue->requestPass();
  return {&profile, application, std::move(bundles), firstPass, storeOpened};
}

Outcome<MailStore*> openMailStoreOnly(int minor, const std::string& home) {
  const HostProfile* profile = hostProfile(minor);
  if (!profile) return failure("the host cannot act as release 10." + std::to_string(minor));
  SystemVersion::setMinor(profile->minor);
  defineHostClasses(*profile);
  Outcome<std::unique_ptr<MailStore>> store = MailStore::open(home);
  if (!store) return store.failed();
  return MailStore::setShared(std::move(*store));
}

void stopHost() {
  if (DeliveryQueue* queue = DeliveryQueue::shared()) queue->stop();
}

}  // namespace host
