/*
 * Adds the changing operations to a dictionary and registers them as messages. The storage itself
 * belongs to the base class, whose store, erase, fill and eraseAll do the work, while the methods
 * here decide what a nil argument means.
 */
#include "platform/foundation/NSMutableDictionary.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"

rt::Ref<NSMutableDictionary> NSMutableDictionary::make(
    std::initializer_list<std::pair<id, id>> entries) {
  auto dictionary = rt::adopt(static_cast<NSMutableDictionary*>(rt::createInstance(classObject())));
  dictionary->fill(entries);
  return dictionary;
}

// A nil argument is reported as a fault and changes nothing; when both are nil, the message names
// the key.
void NSMutableDictionary::setObjectForKey(id object, id key) {
  if (!object || !key) {
    rt::reportFault(std::string("-[") + isa->name +
                    " setObject:forKey:]: " + (key ? "object" : "key") + " cannot be nil");
    return;
  }
  store(key, object);
}

// Unlike setObjectForKey, a nil key is ignored without a fault.
void NSMutableDictionary::setValueForKey(id value, NSString* key) {
  if (!key) return;
  if (value)
    store(key, value);
  else
    erase(key);
}

void NSMutableDictionary::removeObjectForKey(id key) {
  erase(key);
}

void NSMutableDictionary::removeAllObjects() {
  eraseAll();
}

// A nil dictionary adds nothing.
void NSMutableDictionary::addEntriesFromDictionary(NSDictionary* other) {
  if (other) fill(*other);
}

DEFERRO_IMPLEMENT(NSMutableDictionary, NSDictionary) {
  c.method<&NSMutableDictionary::setObjectForKey>(sel::setObject_forKey)
      .method<&NSMutableDictionary::setValueForKey>(sel::setValue_forKey)
      .method<&NSMutableDictionary::removeObjectForKey>(sel::removeObjectForKey)
      .method<&NSMutableDictionary::removeAllObjects>(sel::removeAllObjects)
      .method<&NSMutableDictionary::addEntriesFromDictionary>(sel::addEntriesFromDictionary);
  c.classMethod<&emptyInstance<NSUInteger>>(sel::dictionaryWithCapacity);
}
