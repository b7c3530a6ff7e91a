// Plain structures that cross message sends by value: points, sizes, rectangles and ranges,
// encoded as the platform encodes them.
#pragma once

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/TypeEncoding.h"

using CGFloat = double;

struct NSPoint {
  CGFloat x = 0;
  CGFloat y = 0;
  friend bool operator==(const NSPoint&, const NSPoint&) = default;
};

struct NSSize {
  CGFloat width = 0;
  CGFloat height = 0;
  friend bool operator==(const NSSize&, const NSSize&) = default;
};

struct NSRect {
  NSPoint origin;
  NSSize size;
  friend bool operator==(const NSRect&, const NSRect&) = default;
};

struct NSRange {
  NSUInteger location = 0;
  NSUInteger length = 0;
  friend bool operator==(const NSRange&, const NSRange&) = default;
};

using CGPoint = NSPoint;
using CGSize = NSSize;
using CGRect = NSRect;

DEFERRO_ENCODING(NSPoint, "{CGPoint=dd}");
DEFERRO_ENCODING(NSSize, "{CGSize=dd}");
DEFERRO_ENCODING(NSRect, "{CGRect={CGPoint=dd}{CGSize=dd}}");
DEFERRO_ENCODING(NSRange, "{_NSRange=QQ}");

constexpr NSPoint NSMakePoint(CGFloat x, CGFloat y) { return {x, y}; }
constexpr NSSize NSMakeSize(CGFloat width, CGFloat height) { return {width, height}; }
constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
  return {{x, y}, {width, height}};
}
constexpr NSRange NSMakeRange(NSUInteger location, NSUInteger length) { return {location, length}; }

constexpr CGFloat NSMinX(const NSRect& r) { return r.origin.x; }
constexpr CGFloat NSMinY(const NSRect& r) { return r.origin.y; }
constexpr CGFloat NSMaxX(const NSRect& r) { return r.origin.x + r.size.width; }
constexpr CGFloat NSMaxY(const NSRect& r) { return r.origin.y + r.size.height; }
constexpr CGFloat NSWidth(const NSRect& r) { return r.size.width; }
constexpr CGFloat NSHeight(const NSRect& r) { return r.size.height; }
constexpr NSUInteger NSMaxRange(const NSRange& r) { return r.location + r.length; }

inline const NSRange NSNotFoundRange{static_cast<NSUInteger>(NSNotFound), 0};
