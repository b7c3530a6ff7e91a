#include "platform/foundation/NSMutableDictionary.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSString.h"

rt::Ref<NSMutableDictionary> NSMutableDictionary::make(
    std::initializer_list<std::pair<id, id>> entries) {
  auto dictionary =
      rt::adopt(static_cast<NSMutableDictionary*>(rt::createInstance(classObject())));
  dictionary->fill(entries);
  return dictionary;
}

void NSMutableDictionary::setObjectForKey(id object, id key) {
  if (!object || !key) {
    rt::reportFault(std::string("-[") + isa->name + " setObject:forKey:]: " +
                    (key ? "object" : "key") + " cannot be nil");
    return;
  }
  store(key, object);
}

void NSMutableDictionary::setValueForKey(id value, NSString* key) {
  if (!key) return;
  if (value)
    store(key, value);
  else
    erase(key);
}

void NSMutableDictionary::removeObjectForKey(id key) { erase(key); }

void NSMutableDictionary::removeAllObjects() { eraseAll(); }

void NSMutableDictionary::addEntriesFromDictionary(NSDictionary* other) {
  if (other) fill(*other);
}

DEFERRO_IMPLEMENT(NSMutableDictionary, NSDictionary) {
  c.method<&NSMutableDictionary::setObjectForKey>("setObject:forKey:")
      .method<&NSMutableDictionary::setValueForKey>("setValue:forKey:")
      .method<&NSMutableDictionary::removeObjectForKey>("removeObjectForKey:")
      .method<&NSMutableDictionary::removeAllObjects>("removeAllObjects")
      .method<&NSMutableDictionary::addEntriesFromDictionary>("addEntriesFromDictionary:");
  c.classMethod<&emptyInstance<NSUInteger>>("dictionaryWithCapacity:");
}
