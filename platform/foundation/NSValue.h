// A boxed geometry structure or range, so that points, sizes, rectangles and ranges can live in
// collections and come out of key-value access.
#pragma once

#include <variant>

#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSString;

struct NSValue : NSObject {
  DEFERRO_OBJECT(NSValue, NSObject);

  using Contents = std::variant<NSPoint, NSSize, NSRect, NSRange>;

  static rt::Ref<NSValue> make(Contents contents);

  const Contents& contents() const { return contents_; }

  NSPoint pointValue() const;
  NSSize sizeValue() const;
  NSRect rectValue() const;
  NSRange rangeValue() const;
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  // The structure held, or a zero one when another kind is held.
  template <class T>
  T as() const {
    const T* held = std::get_if<T>(&contents_);
    return held ? *held : T{};
  }

  Contents contents_;
};

namespace sel {
inline constexpr rt::Selector<"pointValue", NSPoint()> pointValue;
inline constexpr rt::Selector<"rangeValue", NSRange()> rangeValue;
inline constexpr rt::Selector<"rectValue", NSRect()> rectValue;
inline constexpr rt::Selector<"sizeValue", NSSize()> sizeValue;
inline constexpr rt::Selector<"valueWithPoint:", id(NSPoint)> valueWithPoint;
inline constexpr rt::Selector<"valueWithRange:", id(NSRange)> valueWithRange;
inline constexpr rt::Selector<"valueWithRect:", id(NSRect)> valueWithRect;
inline constexpr rt::Selector<"valueWithSize:", id(NSSize)> valueWithSize;
}  // namespace sel
