// A map from keys to objects that can change; its copy is an immutable dictionary.
#pragma once

#include "platform/foundation/NSDictionary.h"
#include "platform/runtime/Messaging.h"

struct NSMutableDictionary : NSDictionary {
  DEFERRO_OBJECT(NSMutableDictionary, NSDictionary);

  static rt::Ref<NSMutableDictionary> make(std::initializer_list<std::pair<id, id>> entries = {});

  void setObjectForKey(id object, id key);
  void setValueForKey(id value, NSString* key);  // nil removes the key
  void removeObjectForKey(id key);
  void removeAllObjects();
  void addEntriesFromDictionary(NSDictionary* other);
};

struct NSDictionary;

namespace sel {
inline constexpr rt::Selector<"addEntriesFromDictionary:", void(NSDictionary*)>
    addEntriesFromDictionary;
inline constexpr rt::Selector<"dictionaryWithCapacity:", id(NSUInteger)> dictionaryWithCapacity;
}  // namespace sel
