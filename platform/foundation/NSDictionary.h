// An immutable map from keys to objects. Keys match by `isEqual:` and `hash` (so two strings
// with the same text are the same key); entries keep the order they were added in, so that
// printed and iterated dictionaries read the same on every run.
#pragma once

#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSArray;
struct NSString;

struct NSDictionary : NSObject {
  DEFERRO_OBJECT(NSDictionary, NSObject);

  struct Entry {
    id key;
    id value;
  };

  NSDictionary() = default;
  ~NSDictionary() override;

  // Later pairs replace earlier ones with an equal key; pairs with a nil side are skipped.
  static rt::Ref<NSDictionary> make(std::initializer_list<std::pair<id, id>> entries = {});

  using const_iterator = std::vector<Entry>::const_iterator;
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  NSUInteger count() const;
  id objectForKey(id key) const;
  NSArray* allKeys() const;
  NSArray* allValues() const;
  BOOL isEqual(id other) const;
  BOOL isEqualToDictionary(NSDictionary* other) const;
  NSString* description();
  id copy();
  id mutableCopy() const;

 protected:
  friend struct NSDictionaryClassSide;
  bool isMutable() const;
  std::size_t indexOf(id key) const;  // entries_.size() when absent
  std::size_t indexOf(id key, NSUInteger hash) const;
  // Holds a copy of the key and a reference to the value, replacing an equal key's value.
  void store(id key, id value);
  void erase(id key);
  void eraseAll();
  void fill(const NSDictionary& other);
  void fill(std::initializer_list<std::pair<id, id>> entries);

  std::vector<Entry> entries_;
  std::unordered_multimap<NSUInteger, std::size_t> byHash_;
};

struct NSArray;

namespace sel {
inline constexpr rt::Selector<"allKeys", NSArray*()> allKeys;
inline constexpr rt::Selector<"allValues", NSArray*()> allValues;
inline constexpr rt::Selector<"dictionary", id()> dictionary;
inline constexpr rt::Selector<"dictionaryWithDictionary:", id(NSDictionary*)>
    dictionaryWithDictionary;
inline constexpr rt::Selector<"dictionaryWithObject:forKey:", id(id, id)>
    dictionaryWithObject_forKey;
inline constexpr rt::Selector<"dictionaryWithObjects:forKeys:", id(NSArray*, NSArray*)>
    dictionaryWithObjects_forKeys;
inline constexpr rt::Selector<"isEqualToDictionary:", BOOL(NSDictionary*)> isEqualToDictionary;
}  // namespace sel
