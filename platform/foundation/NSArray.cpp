/*
 * Holds an ordered list of objects behind the platform's array selectors. Objects enter through
 * fill and admit, which refuse nil and retain the rest, and the destructor gives those retains
 * back. The class methods answer an autoreleased instance of the receiving class, while make, copy
 * and mutableCopy hand out an owned reference. A nil object or a bad index is reported as a fault,
 * and the call then goes on without it or answers nil.
 */
#include "platform/foundation/NSArray.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/CollectionDescription.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ObjectEquality.h"
#include "platform/runtime/NSObject.h"

struct NSArrayClassSide {
  // Instantiates `cls` and not NSArray, so a subclass that receives the message gets its own kind.
  // The reference that adopt takes over passes on to the autorelease pool.
  static NSArray* newOfClass(Class cls, const std::vector<id>& objects) {
    auto array = rt::adopt(rt::cast<NSArray>(rt::createInstance(cls)));
    if (array) array->fill(objects);
    return autoreleased(std::move(array));
  }
  static id withArray(Class self, SEL, NSArray* other) {
    // A nil `other` gives an empty array.
    return newOfClass(self, other ? other->objects_ : std::vector<id>());
  }
  // A nil `object` is reported by admit and left out, so the result is an empty array.
  static id withObject(Class self, SEL, id object) { return newOfClass(self, {object}); }
};

NSArray::~NSArray() {
  for (id object : objects_) rt::releaseObject(object);
}

rt::Ref<NSArray> NSArray::make(std::initializer_list<id> objects) {
  return make(std::vector<id>(objects));
}

rt::Ref<NSArray> NSArray::make(const std::vector<id>& objects) {
  auto array = rt::adopt(static_cast<NSArray*>(rt::createInstance(classObject())));
  array->fill(objects);
  return array;
}

bool NSArray::isMutable() const {
  return rt::isKindOf(isa, NSMutableArray::classObject());
}

// A true answer means that one retain was taken, so the caller must store the object for the
// destructor to balance it.
bool NSArray::admit(id object, const char* selector) {
  if (!object) {
    rt::reportFault(std::string("-[") + isa->name + ' ' + selector + "]: object cannot be nil");
    return false;
  }
  rt::retainObject(object);
  return true;
}

// Appends to what is there. A nil is skipped and does not end the list: a, nil, b leaves a and b.
void NSArray::fill(const std::vector<id>& objects) {
  objects_.reserve(objects_.size() + objects.size());
  for (id object : objects)
    if (admit(object, "arrayWithObjects:")) objects_.push_back(object);
}

NSUInteger NSArray::count() const {
  return objects_.size();
}

// `limit` is separate from the count, so a caller can allow another range, while the message names
// the real count. Index 2 in an array of 2 fails objectAtIndex, whose last valid index is 1.
bool NSArray::inBounds(NSUInteger index, NSUInteger limit, const char* selector) const {
  if (index < limit) return true;
  rt::reportFault(std::string("-[") + isa->name + ' ' + selector + "]: index " +
                  std::to_string(index) + " beyond bounds of " + std::to_string(objects_.size()) +
                  " objects");
  return false;
}

id NSArray::objectAtIndex(NSUInteger index) const {
  return inBounds(index, objects_.size(), "objectAtIndex:") ? objects_[index] : nullptr;
}

id NSArray::firstObject() const {
  return objects_.empty() ? nullptr : objects_.front();
}

id NSArray::lastObject() const {
  return objects_.empty() ? nullptr : objects_.back();
}

BOOL NSArray::containsObject(id object) const {
  return indexOfObject(object) != static_cast<NSUInteger>(NSNotFound);
}

// Compares with objectsEqual from the front, so the first of several equal objects is found, in
// time that grows with the count.
NSUInteger NSArray::indexOfObject(id object) const {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objectsEqual(objects_[i], object)) return i;
  return NSNotFound;
}

// An object that is no array casts to null, which isEqualToArray answers with NO.
BOOL NSArray::isEqual(id other) const {
  return isEqualToArray(rt::dynamicCast<NSArray>(other));
}

BOOL NSArray::isEqualToArray(NSArray* other) const {
  if (!other || other->objects_.size() != objects_.size()) return NO;
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!objectsEqual(objects_[i], other->objects_[i])) return NO;
  return YES;
}

NSString* NSArray::componentsJoinedByString(NSString* separator) const {
  std::u16string joined;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Goes before each object but the first: a, b and c with "-" give "a-b-c". A nil separator
    // joins them directly, and an object without a description adds no text but keeps its
    // separator.
    if (i && separator) joined += separator->utf16();
    if (auto* text = sel::description(objects_[i])) joined += text->utf16();
  }
  return autoreleased(NSString::make(std::move(joined)));
}

NSString* NSArray::description() {
  std::string text;
  collection_description::append(text, this, 0);
  return autoreleased(NSString::make(text));
}

// An immutable array can serve as its own copy, for the price of a retain. A mutable one is copied
// into a plain NSArray, which later changes to the original do not reach. The elements are shared,
// not copied.
id NSArray::copy() {
  if (!isMutable()) return rt::retainObject(this);
  return make(objects_).leak();
}

// fill retains the elements once more for the new array, so each array releases its own share.
id NSArray::mutableCopy() const {
  auto copy = NSMutableArray::make();
  copy->fill(objects_);
  return copy.leak();
}

DEFERRO_IMPLEMENT(NSArray, NSObject) {
  c.method<&NSArray::count>(sel::count)
      .method<&NSArray::objectAtIndex>(sel::objectAtIndex)
      .method<&NSArray::firstObject>(sel::firstObject)
      .method<&NSArray::lastObject>(sel::lastObject)
      .method<&NSArray::containsObject>(sel::containsObject)
      .method<&NSArray::indexOfObject>(sel::indexOfObject)
      .method<&NSArray::isEqual>(sel::isEqual)
      .method<&NSArray::isEqualToArray>(sel::isEqualToArray)
      .method<&NSArray::componentsJoinedByString>(sel::componentsJoinedByString)
      .method<&NSArray::description>(sel::description)
      .method<&NSArray::copy>(sel::copy)
      .method<&NSArray::mutableCopy>(sel::mutableCopy);
  c.classMethod<&emptyInstance<>>(sel::array)
      .classMethod<&NSArrayClassSide::withArray>(sel::arrayWithArray)
      .classMethod<&NSArrayClassSide::withObject>(sel::arrayWithObject);
}
