#include "platform/appkit/AppKitValues.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"

namespace appkit {

rt::Ref<NSObject> copied(id value) {
  // Values that cannot be copied (views, images, custom objects) are kept as they are.
  if (value && rt::respondsTo(value->isa, "copy"_sel))
    return rt::adopt(rt::msg<id>(value, "copy"_sel));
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

std::vector<id> elementsOf(id array) {
  std::vector<id> elements;
  NSUInteger count = rt::msg<NSUInteger>(array, "count"_sel);
  for (NSUInteger i = 0; i < count; ++i)
    elements.push_back(rt::msg<id>(array, "objectAtIndex:"_sel, i));
  return elements;
}

}  // namespace appkit
