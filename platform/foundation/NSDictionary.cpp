/*
 * Implements a hash map that remembers insertion order. The pairs sit in entries_ in the order
 * they were added, and byHash_ maps each key's hash to a position in that vector, so a change to
 * one must be matched in the other. Lookups narrow by hash and then compare keys; additions go
 * through store, which owns a reference to both key and value until erase or eraseAll gives them
 * back. Mutable dictionaries use the same storage, and copying decides by the object's class
 * whether a new table is needed.
 */
#include "platform/foundation/NSDictionary.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/CollectionDescription.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ObjectEquality.h"
#include "platform/runtime/NSObject.h"

namespace {

// Sent as a message so that the key's own class decides. Keys that compare equal must hash alike,
// or indexOf will miss them.
NSUInteger hashOf(id key) {
  return sel::hash(key);
}

// Keys are copied so that a mutable key changed later cannot move its entry; an object that
// cannot copy itself is held as it is.
id copiedKey(id key) {
  // Both branches give the dictionary a reference it owns, which erase and eraseAll release later.
  if (rt::respondsTo(key->isa, sel::copy.sel())) return sel::copy(key);
  return rt::retainObject(key);
}

}  // namespace

// The class methods. Each creates an instance of the class that received the message, so a
// subclass gets its own kind back.
struct NSDictionaryClassSide {
  static NSDictionary* newOfClass(Class cls, NSDictionary* contents) {
    auto dictionary = rt::adopt(rt::cast<NSDictionary>(rt::createInstance(cls)));
    if (dictionary && contents) dictionary->fill(*contents);
    return autoreleased(std::move(dictionary));
  }
  static id withDictionary(Class self, SEL, NSDictionary* other) { return newOfClass(self, other); }
  static id withObjectForKey(Class self, SEL, id object, id key) {
    NSDictionary* dictionary = newOfClass(self, nullptr);
    // A nil object or key leaves the dictionary empty.
    if (dictionary && object && key) dictionary->store(key, object);
    return dictionary;
  }
  static id withObjectsForKeys(Class self, SEL, NSArray* objects, NSArray* keys) {
    NSDictionary* dictionary = newOfClass(self, nullptr);
    if (!dictionary || !objects || !keys) return dictionary;
    // Checked before anything is stored, so unequal counts give an empty dictionary, not a partly
    // filled one.
    if (objects->count() != keys->count()) {
      rt::reportFault(
          "+[NSDictionary dictionaryWithObjects:forKeys:]: " + std::to_string(objects->count()) +
          " objects for " + std::to_string(keys->count()) + " keys");
      return dictionary;
    }
    // A repeated key keeps its first position and takes the last object: keys a, b, a with objects
    // 1, 2, 3 give a=3, b=2.
    for (NSUInteger i = 0; i < keys->count(); ++i)
      dictionary->store(keys->objects()[i], objects->objects()[i]);
    return dictionary;
  }
};

NSDictionary::~NSDictionary() {
  eraseAll();
}

rt::Ref<NSDictionary> NSDictionary::make(std::initializer_list<std::pair<id, id>> entries) {
  auto dictionary = rt::adopt(static_cast<NSDictionary*>(rt::createInstance(classObject())));
  dictionary->fill(entries);
  return dictionary;
}

bool NSDictionary::isMutable() const {
  return rt::isKindOf(isa, NSMutableDictionary::classObject());
}

std::size_t NSDictionary::indexOf(id key) const {
  // A nil key counts as absent and is never asked for its hash.
  return key ? indexOf(key, hashOf(key)) : entries_.size();
}

std::size_t NSDictionary::indexOf(id key, NSUInteger hash) const {
  // Different keys can share a hash, so each candidate is still compared for equality.
  auto [first, last] = byHash_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (objectsEqual(entries_[it->second].key, key)) return it->second;
  return entries_.size();
}

void NSDictionary::store(id key, id value) {
  NSUInteger hash = hashOf(key);
  std::size_t at = indexOf(key, hash);
  // Retained before the old value is released: storing the same object again could otherwise free
  // it in between.
  rt::retainObject(value);
  // On a match only the value changes; the key already held and its position stay.
  if (at < entries_.size()) {
    id old = std::exchange(entries_[at].value, value);
    rt::releaseObject(old);
    return;
  }
  // The size before the push is the index the new entry will have.
  byHash_.emplace(hash, entries_.size());
  id held = copiedKey(key);
  entries_.push_back({held, value});
}

void NSDictionary::erase(id key) {
  std::size_t at = indexOf(key);
  if (at == entries_.size()) return;
  Entry removed = entries_[at];
  entries_.erase(entries_.begin() + at);
  // Removing an entry moves every later one down, so all positions are rebuilt: with a, b, c at 0,
  // 1, 2, erasing b puts c at 1. The cost grows with the number of entries left.
  byHash_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) byHash_.emplace(hashOf(entries_[i].key), i);
  // Released only once the table is whole again, since a dealloc may look at it.
  rt::releaseObject(removed.key);
  rt::releaseObject(removed.value);
}

void NSDictionary::eraseAll() {
  std::vector<Entry> removed;
  // The table is emptied before any release, so a dealloc that looks at this dictionary finds it
  // empty and consistent.
  removed.swap(entries_);
  byHash_.clear();
  for (const Entry& entry : removed) {
    rt::releaseObject(entry.key);
    rt::releaseObject(entry.value);
  }
}

void NSDictionary::fill(const NSDictionary& other) {
  // Iterates over a copy of the pairs, so store cannot disturb the loop even if other is this
  // dictionary. The copy holds bare pointers; store takes the references.
  std::vector<Entry> entries = other.entries_;
  for (const Entry& entry : entries) store(entry.key, entry.value);
}

void NSDictionary::fill(std::initializer_list<std::pair<id, id>> entries) {
  for (const auto& [key, value] : entries)
    if (key && value) store(key, value);
}

NSUInteger NSDictionary::count() const {
  return entries_.size();
}

id NSDictionary::objectForKey(id key) const {
  std::size_t at = indexOf(key);
  // The value is returned without an extra reference; a caller that needs it beyond the entry's
  // life must retain it.
  return at < entries_.size() ? entries_[at].value : nullptr;
}

NSArray* NSDictionary::allKeys() const {
  std::vector<id> keys;
  for (const Entry& entry : entries_) keys.push_back(entry.key);
  return autoreleased(NSArray::make(keys));
}

NSArray* NSDictionary::allValues() const {
  std::vector<id> values;
  for (const Entry& entry : entries_) values.push_back(entry.value);
  return autoreleased(NSArray::make(values));
}

BOOL NSDictionary::isEqual(id other) const {
  return isEqualToDictionary(rt::dynamicCast<NSDictionary>(other));
}

BOOL NSDictionary::isEqualToDictionary(NSDictionary* other) const {
  // Keys are unique, so equal sizes and a match for each entry here are enough. Order does not
  // matter: a=1, b=2 equals b=2, a=1.
  if (!other || other->entries_.size() != entries_.size()) return NO;
  for (const Entry& entry : entries_)
    if (!objectsEqual(entry.value, other->objectForKey(entry.key))) return NO;
  return YES;
}

NSString* NSDictionary::description() {
  std::string text;
  collection_description::append(text, this, 0);
  return autoreleased(NSString::make(text));
}

id NSDictionary::copy() {
  // An immutable dictionary can share itself, while a mutable one needs a separate snapshot.
  // Either way the caller owns one reference, and the values are shared, not copied.
  if (!isMutable()) return rt::retainObject(this);
  auto copy = make();
  copy->fill(*this);
  return copy.leak();
}

id NSDictionary::mutableCopy() const {
  auto copy = NSMutableDictionary::make();
  copy->fill(*this);
  return copy.leak();
}

DEFERRO_IMPLEMENT(NSDictionary, NSObject) {
  c.method<&NSDictionary::count>(sel::count)
      .method<&NSDictionary::objectForKey>(sel::objectForKey)
      .method<&NSDictionary::allKeys>(sel::allKeys)
      .method<&NSDictionary::allValues>(sel::allValues)
      .method<&NSDictionary::isEqual>(sel::isEqual)
      .method<&NSDictionary::isEqualToDictionary>(sel::isEqualToDictionary)
      .method<&NSDictionary::description>(sel::description)
      .method<&NSDictionary::copy>(sel::copy)
      .method<&NSDictionary::mutableCopy>(sel::mutableCopy);
  c.classMethod<&emptyInstance<>>(sel::dictionary)
      .classMethod<&NSDictionaryClassSide::withDictionary>(sel::dictionaryWithDictionary)
      .classMethod<&NSDictionaryClassSide::withObjectForKey>(sel::dictionaryWithObject_forKey)
      .classMethod<&NSDictionaryClassSide::withObjectsForKeys>(sel::dictionaryWithObjects_forKeys);
}
