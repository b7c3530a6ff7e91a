/*
 * Boxes a point, size, rectangle or range in one variant and makes it reachable through message
 * sends. The class methods and make both end in the same place, contents_, which no other function
 * here writes. The typed getters, equality, hash and description all read it back, the last two by
 * visiting whichever kind is held. The registration at the end ties these functions to their
 * selectors.
 */
#include "platform/foundation/NSValue.h"

#include <functional>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// One class-method body serves all four structures, since T converts to the matching variant
// alternative in make. The receiving class is ignored, so a subclass sent valueWithPoint: also
// gets a plain NSValue.
template <class T>
id boxed(Class, SEL, T value) {
  return autoreleased(NSValue::make(value));
}

struct Describe {
  std::string operator()(const NSPoint& p) const {
    return toUTF8(NSString::format("NSPoint: {%g, %g}", p.x, p.y));
  }
  std::string operator()(const NSSize& s) const {
    return toUTF8(NSString::format("NSSize: {%g, %g}", s.width, s.height));
  }
  std::string operator()(const NSRect& r) const {
    return toUTF8(NSString::format("NSRect: {{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y,
                                   r.size.width, r.size.height));
  }
  std::string operator()(const NSRange& r) const {
    return toUTF8(NSString::format("NSRange: {%lu, %lu}", r.location, r.length));
  }
};

}  // namespace

rt::Ref<NSValue> NSValue::make(Contents contents) {
  auto value = rt::adopt(static_cast<NSValue*>(rt::createInstance(classObject())));
  value->contents_ = contents;
  return value;
}

NSPoint NSValue::pointValue() const {
  return as<NSPoint>();
}
NSSize NSValue::sizeValue() const {
  return as<NSSize>();
}
NSRect NSValue::rectValue() const {
  return as<NSRect>();
}
NSRange NSValue::rangeValue() const {
  return as<NSRange>();
}

BOOL NSValue::isEqual(id other) const {
  auto* value = rt::dynamicCast<NSValue>(other);
  // Variants holding different alternatives compare unequal, so a point {1, 2} is not equal to a
  // size {1, 2}.
  return value && value->contents_ == contents_;
}

NSUInteger NSValue::hash() const {
  // The kind held is not mixed in, so a point and a size with the same numbers can share a hash;
  // isEqual still separates them.
  return std::visit(
      [](const auto& held) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&held);
        NSUInteger h = 1469598103934665603ul;
        for (std::size_t i = 0; i < sizeof held; ++i) h = (h ^ bytes[i]) * 1099511628211ul;
        return h;
      },
      contents_);
}

NSString* NSValue::description() const {
  return autoreleased(NSString::make(std::visit(Describe{}, contents_)));
}

id NSValue::copy() {
  // Retaining is enough for a copy, because contents_ is set only in make.
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSValue, NSObject) {
  c.method<&NSValue::pointValue>(sel::pointValue)
      .method<&NSValue::sizeValue>(sel::sizeValue)
      .method<&NSValue::rectValue>(sel::rectValue)
      .method<&NSValue::rangeValue>(sel::rangeValue)
      .method<&NSValue::isEqual>(sel::isEqual)
      .method<&NSValue::hash>(sel::hash)
      .method<&NSValue::description>(sel::description)
      .method<&NSValue::copy>(sel::copy);
  c.classMethod<&boxed<NSPoint>>(sel::valueWithPoint)
      .classMethod<&boxed<NSSize>>(sel::valueWithSize)
      .classMethod<&boxed<NSRect>>(sel::valueWithRect)
      .classMethod<&boxed<NSRange>>(sel::valueWithRange);
}
