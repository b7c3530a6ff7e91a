#include "platform/appkit/AppKitValues.h"

namespace appkit {

rt::Ref<NSObject> copied(id value) {
  // Values that cannot be copied (views, images, custom objects) are kept as they are.
  if (value && rt::respondsTo(value->isa, "copy"_sel))
    return rt::adopt(rt::msg<id>(value, "copy"_sel));
  return rt::Ref<NSObject>(value);
}

id numberWithInteger(NSInteger value) {
  static const Class numberClass = rt::lookUpClass("NSNumber");
  return rt::msg<id>(numberClass, "numberWithInteger:"_sel, value);
}

id numberWithDouble(double value) {
  static const Class numberClass = rt::lookUpClass("NSNumber");
  return rt::msg<id>(numberClass, "numberWithDouble:"_sel, value);
}

id arrayOf(const std::vector<id>& objects) {
  static const Class arrayClass = rt::lookUpClass("NSMutableArray");
  id array = rt::msg<id>(arrayClass, "array"_sel);
  for (id object : objects) rt::msg<void>(array, "addObject:"_sel, object);
  return array;
}

std::vector<id> elementsOf(id array) {
  std::vector<id> elements;
  NSUInteger count = rt::msg<NSUInteger>(array, "count"_sel);
  for (NSUInteger i = 0; i < count; ++i)
    elements.push_back(rt::msg<id>(array, "objectAtIndex:"_sel, i));
  return elements;
}

}  // namespace appkit
