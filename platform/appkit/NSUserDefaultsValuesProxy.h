// What a user-defaults controller answers as `values`: each key is the default of that name.
// Observations do not follow key paths from one object to the next, so every change of a
// default it watches is announced twice: on itself as KEY and on its controller as
// "values.KEY". It watches each default it has been asked about, so a change made anywhere
// (through it, through the controller, or straight to the defaults) is announced. Without
// defaults of its own it follows the standard user defaults, which a process may replace.
#pragma once

#include <set>
#include <string>

#include "platform/runtime/Objc.h"

struct NSUserDefaultsValuesProxy : NSObject {
  DEFERRO_OBJECT(NSUserDefaultsValuesProxy, NSObject);
  ~NSUserDefaultsValuesProxy() override;

  // `controller` is not retained: it owns the proxy. Nil defaults: the standard ones.
  id initWithDefaults(id defaults, id controller);
  id defaults();

  id valueForKey(id key);
  void setValueForKey(id value, id key);
  void observeValueForKeyPath(id keyPath, id object, id change, void* context);

  // Starts passing on the changes of the default `key` (once per key).
  void watch(const std::string& key);

 private:
  void willChange(const std::string& key);
  void didChange(const std::string& key);

  rt::Ref<NSObject> ownDefaults_;
  rt::Ref<NSObject> watchedDefaults_;  // kept, so that it is never mistaken for a new one
  id controller_ = nullptr;
  std::set<std::string> watched_;
};

namespace sel {
inline constexpr rt::Selector<"initWithDefaults:controller:", id(id, id)>
    initWithDefaults_controller;
}  // namespace sel
