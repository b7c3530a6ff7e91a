/*
 * Moves values between C++ and Foundation objects: copies, boxed numbers and arrays.
 */
#include "platform/appkit/AppKitValues.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"

namespace appkit {

// A copy already belongs to the caller and is adopted without another retain; a value kept as it
// is gets a reference of its own.
rt::Ref<NSObject> copied(id value) {
  // Values that cannot be copied (views, images, custom objects) are kept as they are.
  if (value && rt::respondsTo(value->isa, sel::copy.sel())) return rt::adopt(sel::copy(value));
  return rt::Ref<NSObject>(value);
}

id numberWithBool(BOOL value) {
  return autoreleased(NSNumber::make(value));
}

id numberWithInteger(NSInteger value) {
  return autoreleased(NSNumber::make(value));
}

id numberWithDouble(double value) {
  return autoreleased(NSNumber::make(value));
}

id arrayOf(const std::vector<id>& objects) {
  return autoreleased(NSArray::make(objects));
}

// The pointers are not retained, so they are good only while the array or another owner holds the
// elements.
std::vector<id> elementsOf(id array) {
  std::vector<id> elements;
  NSUInteger count = sel::count(array);
  for (NSUInteger i = 0; i < count; ++i) elements.push_back(sel::objectAtIndex(array, i));
  return elements;
}

}  // namespace appkit
