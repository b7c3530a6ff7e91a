#include "platform/foundation/NSNull.h"

#include <limits>

#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"

namespace {

id nullClassMethod(Class, SEL) {
  return NSNull::null();
}

}  // namespace

NSNull* NSNull::null() {
  static NSNull* const instance = [] {
    auto* made = static_cast<NSNull*>(rt::createInstance(classObject()));
    // Far from zero in both directions, so no balance of retains and releases ever frees it.
    made->retainCount.store(std::numeric_limits<long>::max() / 2, std::memory_order_relaxed);
    return made;
  }();
  return instance;
}

NSString* NSNull::description() const {
  return "<null>"_ns;
}

DEFERRO_IMPLEMENT(NSNull, NSObject) {
  c.method<&NSNull::description>(sel::description);
  c.classMethod<&nullClassMethod>(sel::null);
}
