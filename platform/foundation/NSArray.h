// An ordered, immutable list of objects. Elements are retained while the array holds them; nil
// is never an element.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSString;

struct NSArray : NSObject {
  DEFERRO_OBJECT(NSArray, NSObject);

  NSArray() = default;
  ~NSArray() override;

  static rt::Ref<NSArray> make(std::initializer_list<id> objects = {});
  static rt::Ref<NSArray> make(const std::vector<id>& objects);

  using const_iterator = std::vector<id>::const_iterator;
  const_iterator begin() const { return objects_.begin(); }
  const_iterator end() const { return objects_.end(); }
  const std::vector<id>& objects() const { return objects_; }

  NSUInteger count() const;
  id objectAtIndex(NSUInteger index) const;
  id firstObject() const;
  id lastObject() const;
  BOOL containsObject(id object) const;
  NSUInteger indexOfObject(id object) const;
  BOOL isEqual(id other) const;
  BOOL isEqualToArray(NSArray* other) const;
  NSString* componentsJoinedByString(NSString* separator) const;
  NSString* description();
  id copy();
  id mutableCopy() const;

 protected:
  friend struct NSArrayClassSide;
  bool isMutable() const;
  // Takes references to the objects; refuses nil with a fault and reports whether it took it.
  bool admit(id object, const char* selector);
  // Whether index < limit; otherwise a fault naming the selector.
  bool inBounds(NSUInteger index, NSUInteger limit, const char* selector) const;
  void fill(const std::vector<id>& objects);

  std::vector<id> objects_;
};

struct NSString;

namespace sel {
inline constexpr rt::Selector<"array", id()> array;
inline constexpr rt::Selector<"arrayWithArray:", id(NSArray*)> arrayWithArray;
inline constexpr rt::Selector<"arrayWithObject:", id(id)> arrayWithObject;
inline constexpr rt::Selector<"componentsJoinedByString:", NSString*(NSString*)>
    componentsJoinedByString;
inline constexpr rt::Selector<"containsObject:", BOOL(id)> containsObject;
inline constexpr rt::Selector<"firstObject", id()> firstObject;
inline constexpr rt::Selector<"indexOfObject:", NSUInteger(id)> indexOfObject;
inline constexpr rt::Selector<"isEqualToArray:", BOOL(NSArray*)> isEqualToArray;
inline constexpr rt::Selector<"lastObject", id()> lastObject;
inline constexpr rt::Selector<"objectAtIndex:", id(NSUInteger)> objectAtIndex;
}  // namespace sel
