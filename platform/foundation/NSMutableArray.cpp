/*
 * Edits the element list inherited from NSArray in place. The array holds a reference to each
 * element: an object passes admit before it is stored and is released after it is taken out. Index
 * methods check their bounds first and leave the array unchanged when the check fails.
 */
#include "platform/foundation/NSMutableArray.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/ObjectEquality.h"

rt::Ref<NSMutableArray> NSMutableArray::make(std::initializer_list<id> objects) {
  auto array = rt::adopt(static_cast<NSMutableArray*>(rt::createInstance(classObject())));
  array->fill(std::vector<id>(objects));
  return array;
}

void NSMutableArray::addObject(id object) {
  if (admit(object, "addObject:")) objects_.push_back(object);
}

void NSMutableArray::insertObjectAtIndex(id object, NSUInteger index) {
  // The limit is one more than the count because inserting at the end is allowed: with 3 elements,
  // index 3 appends.
  if (!inBounds(index, objects_.size() + 1, "insertObject:atIndex:")) return;
  // Admitted only once the index is accepted, so that a refused insertion does not take in an
  // object that is never stored.
  if (admit(object, "insertObject:atIndex:")) objects_.insert(objects_.begin() + index, object);
}

void NSMutableArray::removeObject(id object) {
  // Gathers the elements taken out, since erase_if drops only the pointers and not the references
  // behind them.
  std::vector<id> removed;
  std::erase_if(objects_, [&](id element) {
    if (!objectsEqual(element, object)) return false;
    removed.push_back(element);
    return true;
  });
  // Released only after the array is consistent again, since a dealloc may look at it.
  for (id element : removed) rt::releaseObject(element);
}

void NSMutableArray::removeObjectAtIndex(NSUInteger index) {
  if (!inBounds(index, objects_.size(), "removeObjectAtIndex:")) return;
  id element = objects_[index];
  objects_.erase(objects_.begin() + index);
  rt::releaseObject(element);
}

void NSMutableArray::removeLastObject() {
  // The check for empty also keeps the unsigned size() - 1 from wrapping round to a huge index.
  if (!objects_.empty()) removeObjectAtIndex(objects_.size() - 1);
}

void NSMutableArray::removeAllObjects() {
  std::vector<id> removed;
  // The swap leaves the array empty before the first release, so code run by a dealloc sees no
  // half-cleared list.
  removed.swap(objects_);
  for (id element : removed) rt::releaseObject(element);
}

void NSMutableArray::addObjectsFromArray(NSArray* other) {
  // Works from a copy of the list, so an array can be added to itself without reading a vector
  // that is growing.
  if (other) fill(std::vector<id>(other->objects()));
}

void NSMutableArray::replaceObjectAtIndexWithObject(NSUInteger index, id object) {
  if (!inBounds(index, objects_.size(), "replaceObjectAtIndex:withObject:")) return;
  if (!admit(object, "replaceObjectAtIndex:withObject:")) return;
  id old = objects_[index];
  // The new object is admitted and in place before the old one goes, so replacing an element with
  // itself cannot free it in between.
  objects_[index] = object;
  rt::releaseObject(old);
}

DEFERRO_IMPLEMENT(NSMutableArray, NSArray) {
  c.method<&NSMutableArray::addObject>(sel::addObject)
      .method<&NSMutableArray::insertObjectAtIndex>(sel::insertObject_atIndex)
      .method<&NSMutableArray::removeObject>(sel::removeObject)
      .method<&NSMutableArray::removeObjectAtIndex>(sel::removeObjectAtIndex)
      .method<&NSMutableArray::removeLastObject>(sel::removeLastObject)
      .method<&NSMutableArray::removeAllObjects>(sel::removeAllObjects)
      .method<&NSMutableArray::addObjectsFromArray>(sel::addObjectsFromArray)
      .method<&NSMutableArray::replaceObjectAtIndexWithObject>(
          sel::replaceObjectAtIndex_withObject);
  c.classMethod<&emptyInstance<NSUInteger>>(sel::arrayWithCapacity);
}
