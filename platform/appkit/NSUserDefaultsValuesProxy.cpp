#include "platform/appkit/NSUserDefaultsValuesProxy.h"

#include "platform/foundation/NSString.h"

namespace {

void observe(id defaults, id proxy, const std::string& key) {
  rt::msg<void>(defaults, "addObserver:forKeyPath:options:context:"_sel, proxy,
                NSString::make(key).get(), NSUInteger{0}, static_cast<void*>(nullptr));
}

void stopObserving(id defaults, id proxy, const std::string& key) {
  rt::msg<void>(defaults, "removeObserver:forKeyPath:"_sel, proxy, NSString::make(key).get());
}

}  // namespace

NSUserDefaultsValuesProxy::~NSUserDefaultsValuesProxy() {
  for (const std::string& key : watched_) stopObserving(watchedDefaults_.get(), this, key);
}

id NSUserDefaultsValuesProxy::initWithDefaults(id defaults, id controller) {
  ownDefaults_ = defaults;
  controller_ = controller;
  return this;
}

// When the standard defaults have been replaced, the watched keys move to the new ones.
id NSUserDefaultsValuesProxy::defaults() {
  id current = ownDefaults_ ? ownDefaults_.get()
                            : rt::msg<id>(rt::lookUpClass("NSUserDefaults"),
                                          "standardUserDefaults"_sel);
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
  id current = defaults();
  if (key.empty() || !watched_.insert(key).second) return;
  observe(current, this, key);
}

// Nested announcements of one key are heard once, so a write through the proxy that the
// defaults announce as well still reaches each observer once.
void NSUserDefaultsValuesProxy::willChange(const std::string& key) {
  rt::msg<void>(controller_, "willChangeValueForKey:"_sel, NSString::make("values." + key).get());
  rt::msg<void>(this, "willChangeValueForKey:"_sel, NSString::make(key).get());
}

void NSUserDefaultsValuesProxy::didChange(const std::string& key) {
  rt::msg<void>(this, "didChangeValueForKey:"_sel, NSString::make(key).get());
  rt::msg<void>(controller_, "didChangeValueForKey:"_sel, NSString::make("values." + key).get());
}

id NSUserDefaultsValuesProxy::valueForKey(id key) {
  watch(toUTF8(key));
  return rt::msg<id>(defaults(), "objectForKey:"_sel, key);
}

void NSUserDefaultsValuesProxy::setValueForKey(id value, id key) {
  std::string name = toUTF8(key);
  watch(name);
  willChange(name);
  if (value)
    rt::msg<void>(defaults(), "setObject:forKey:"_sel, value, key);
  else
    rt::msg<void>(defaults(), "removeObjectForKey:"_sel, key);
  didChange(name);
}

void NSUserDefaultsValuesProxy::observeValueForKeyPath(id keyPath, id, id, void*) {
  std::string key = toUTF8(keyPath);
  willChange(key);
  didChange(key);
}

DEFERRO_IMPLEMENT(NSUserDefaultsValuesProxy, NSObject) {
  c.method<&NSUserDefaultsValuesProxy::initWithDefaults>("initWithDefaults:controller:")
      .method<&NSUserDefaultsValuesProxy::valueForKey>("valueForKey:")
      .method<&NSUserDefaultsValuesProxy::setValueForKey>("setValue:forKey:")
      .method<&NSUserDefaultsValuesProxy::observeValueForKeyPath>(
          "observeValueForKeyPath:ofObject:change:context:");
}
