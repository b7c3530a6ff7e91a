// An ordered list of objects that can change; its copy is an immutable array.
#pragma once

#include "platform/foundation/NSArray.h"
#include "platform/runtime/Messaging.h"

// Adds no fields of its own; the elements live in NSArray's list, so the inherited readers see
// each change at once. Do not change the array from C++ while iterating over that list, as an edit
// may move its storage.
struct NSMutableArray : NSArray {
  DEFERRO_OBJECT(NSMutableArray, NSArray);

  static rt::Ref<NSMutableArray> make(std::initializer_list<id> objects = {});

  // For C++ callers: addObject: without the send.
  void add(id object) { addObject(object); }

  void addObject(id object);
  // Accepts an index from 0 up to and including the count.
  void insertObjectAtIndex(id object, NSUInteger index);
  // Removes every element equal to the object, not just the first.
  void removeObject(id object);
  void removeObjectAtIndex(NSUInteger index);
  // Does nothing on an empty array.
  void removeLastObject();
  void removeAllObjects();
  // Keeps the other array's order; nil adds nothing.
  void addObjectsFromArray(NSArray* other);
  void replaceObjectAtIndexWithObject(NSUInteger index, id object);
};

struct NSArray;

namespace sel {
inline constexpr rt::Selector<"addObject:", void(id)> addObject;
inline constexpr rt::Selector<"addObjectsFromArray:", void(NSArray*)> addObjectsFromArray;
inline constexpr rt::Selector<"arrayWithCapacity:", id(NSUInteger)> arrayWithCapacity;
inline constexpr rt::Selector<"insertObject:atIndex:", void(id, NSUInteger)> insertObject_atIndex;
inline constexpr rt::Selector<"removeLastObject", void()> removeLastObject;
inline constexpr rt::Selector<"removeObject:", void(id)> removeObject;
inline constexpr rt::Selector<"removeObjectAtIndex:", void(NSUInteger)> removeObjectAtIndex;
inline constexpr rt::Selector<"replaceObjectAtIndex:withObject:", void(NSUInteger, id)>
    replaceObjectAtIndex_withObject;
}  // namespace sel
