/*
 * Reads and writes go straight to the defaults object, and the first use of a key also registers
 * the proxy as its observer. A change then comes back through observeValueForKeyPath and is passed
 * on to both sets of observers. The set of watched keys and the defaults they are registered with
 * must stay in step, so code here gets the current defaults through defaults(), which moves the
 * registrations.
 */
#include "platform/appkit/NSUserDefaultsValuesProxy.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

void observe(id defaults, id proxy, const std::string& key) {
  sel::addObserver_forKeyPath_options_context(defaults, proxy, NSString::make(key).get(), 0,
                                              static_cast<void*>(nullptr));
}

void stopObserving(id defaults, id proxy, const std::string& key) {
  sel::removeObserver_forKeyPath(defaults, proxy, NSString::make(key).get());
}

}  // namespace

NSUserDefaultsValuesProxy::~NSUserDefaultsValuesProxy() {
  // Each key in the set has exactly one registration, so one removal per key balances them.
  for (const std::string& key : watched_) stopObserving(watchedDefaults_.get(), this, key);
}

id NSUserDefaultsValuesProxy::initWithDefaults(id defaults, id controller) {
  ownDefaults_ = defaults;
  controller_ = controller;
  return this;
}

// When the standard defaults have been replaced, the watched keys move to the new ones.
id NSUserDefaultsValuesProxy::defaults() {
  id current =
      ownDefaults_ ? ownDefaults_.get() : sel::standardUserDefaults(NSUserDefaults::classObject());
  // On the first call the set is still empty, so nothing is removed from nil.
  if (current != watchedDefaults_.get()) {
    for (const std::string& key : watched_) {
      stopObserving(watchedDefaults_.get(), this, key);
      observe(current, this, key);
    }
    watchedDefaults_ = current;
  }
  return current;
}

void NSUserDefaultsValuesProxy::watch(const std::string& key) {
  // Must come before the insert: a new key already in the set would be moved by defaults() and
  // then observed a second time below.
  id current = defaults();
  if (key.empty() || !watched_.insert(key).second) return;
  observe(current, this, key);
}

// Nested announcements of one key are heard once, so a write through the proxy that the
// defaults announce as well still reaches each observer once.
void NSUserDefaultsValuesProxy::willChange(const std::string& key) {
  sel::willChangeValueForKey(controller_, NSString::make("values." + key).get());
  sel::willChangeValueForKey(this, NSString::make(key).get());
}

void NSUserDefaultsValuesProxy::didChange(const std::string& key) {
  // Reverse order of willChange, so the pairs nest: for "Size", "values.Size" opens first and
  // closes last.
  sel::didChangeValueForKey(this, NSString::make(key).get());
  sel::didChangeValueForKey(controller_, NSString::make("values." + key).get());
}

id NSUserDefaultsValuesProxy::valueForKey(id key) {
  watch(toUTF8(key));
  return sel::objectForKey(defaults(), key);
}

void NSUserDefaultsValuesProxy::setValueForKey(id value, id key) {
  std::string name = toUTF8(key);
  watch(name);
  willChange(name);
  // Nil removes the default, so a later read can fall back to a registered value.
  if (value)
    sel::setObject_forKey(defaults(), value, key);
  else
    sel::removeObjectForKey(defaults(), key);
  didChange(name);
}

void NSUserDefaultsValuesProxy::observeValueForKeyPath(id keyPath, id, id, void*) {
  std::string key = toUTF8(keyPath);
  // Options 0 ask for no prior notice, so the default has already changed here and both halves go
  // out together.
  willChange(key);
  didChange(key);
}

DEFERRO_IMPLEMENT(NSUserDefaultsValuesProxy, NSObject) {
  c.method<&NSUserDefaultsValuesProxy::initWithDefaults>(sel::initWithDefaults_controller)
      .method<&NSUserDefaultsValuesProxy::valueForKey>(sel::valueForKey)
      .method<&NSUserDefaultsValuesProxy::setValueForKey>(sel::setValue_forKey)
      .method<&NSUserDefaultsValuesProxy::observeValueForKeyPath>(
          "observeValueForKeyPath:ofObject:change:context:");
}
