// An ordered list of objects that can change; its copy is an immutable array.
#pragma once

#include "platform/foundation/NSArray.h"

struct NSMutableArray : NSArray {
  DEFERRO_OBJECT(NSMutableArray, NSArray);

  static rt::Ref<NSMutableArray> make(std::initializer_list<id> objects = {});

  // For C++ callers: addObject: without the send.
  void add(id object) { addObject(object); }

  void addObject(id object);
  void insertObjectAtIndex(id object, NSUInteger index);
  void removeObject(id object);
  void removeObjectAtIndex(NSUInteger index);
  void removeLastObject();
  void removeAllObjects();
  void addObjectsFromArray(NSArray* other);
  void replaceObjectAtIndexWithObject(NSUInteger index, id object);
};
