// The printable form every object has, so that `%@` and collection descriptions work for any
// object: "<ClassName: 0x...>".
#include "platform/foundation/NSObject+Description.h"

#include <cstdio>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSString.h"

namespace {

NSString* objectDescription(id self, SEL) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(self));
  return autoreleased(NSString::make(std::string("<") + self->isa->name + ": " + address + ">"));
}

NSString* classDescription(Class self, SEL) {
  return autoreleased(NSString::make(self->name));
}

}  // namespace

DEFERRO_CATEGORY(NSObject, Description) {
  c.method<&objectDescription>(sel::description).method<&objectDescription>(sel::debugDescription);
  c.classMethod<&classDescription>(sel::description);
}
