// What a user-defaults controller answers as `values`: each key is the default of that name.
// It watches each default it has been asked for, so that a change made anywhere (through it, or
// straight to the defaults) reaches its own observers as a change of the key.
#pragma once

#include <set>
#include <string>

#include "platform/runtime/Objc.h"

struct NSUserDefaultsValuesProxy : NSObject {
  DEFERRO_OBJECT(NSUserDefaultsValuesProxy, NSObject);
  ~NSUserDefaultsValuesProxy() override;

  id initWithDefaults(id defaults);

  id valueForKey(id key);
  void setValueForKey(id value, id key);
  void observeValueForKeyPath(id keyPath, id object, id change, void* context);

 private:
  void watch(id key);

  rt::Ref<NSObject> defaults_;
  std::set<std::string> watched_;
};
