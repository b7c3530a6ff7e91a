#include "platform/appkit/NSUserDefaultsValuesProxy.h"

#include "platform/foundation/NSString.h"

NSUserDefaultsValuesProxy::~NSUserDefaultsValuesProxy() {
  for (const std::string& key : watched_)
    rt::msg<void>(defaults_.get(), "removeObserver:forKeyPath:"_sel, this,
                  NSString::make(key).get());
}

id NSUserDefaultsValuesProxy::initWithDefaults(id defaults) {
  defaults_ = defaults;
  return this;
}

void NSUserDefaultsValuesProxy::watch(id key) {
  if (!watched_.insert(toUTF8(key)).second) return;
  rt::msg<void>(defaults_.get(), "addObserver:forKeyPath:options:context:"_sel, this, key,
                NSUInteger{0}, static_cast<void*>(nullptr));
}

id NSUserDefaultsValuesProxy::valueForKey(id key) {
  watch(key);
  return rt::msg<id>(defaults_.get(), "objectForKey:"_sel, key);
}

void NSUserDefaultsValuesProxy::setValueForKey(id value, id key) {
  // The defaults announce the change themselves; observing them passes it on.
  watch(key);
  if (value)
    rt::msg<void>(defaults_.get(), "setObject:forKey:"_sel, value, key);
  else
    rt::msg<void>(defaults_.get(), "removeObjectForKey:"_sel, key);
}

void NSUserDefaultsValuesProxy::observeValueForKeyPath(id keyPath, id, id, void*) {
  rt::msg<void>(this, "willChangeValueForKey:"_sel, keyPath);
  rt::msg<void>(this, "didChangeValueForKey:"_sel, keyPath);
}

DEFERRO_IMPLEMENT(NSUserDefaultsValuesProxy, NSObject) {
  c.method<&NSUserDefaultsValuesProxy::initWithDefaults>("initWithDefaults:")
      .method<&NSUserDefaultsValuesProxy::valueForKey>("valueForKey:")
      .method<&NSUserDefaultsValuesProxy::setValueForKey>("setValue:forKey:")
      .method<&NSUserDefaultsValuesProxy::observeValueForKeyPath>(
          "observeValueForKeyPath:ofObject:change:context:");
}
