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

constexpr NSPoint NSMakePoint(CGFloat x, CGFloat y) {
  return {x, y};
}
constexpr NSSize NSMakeSize(CGFloat width, CGFloat height) {
  return {width, height};
}
constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
  return {{x, y}, {width, height}};
}
constexpr NSRange NSMakeRange(NSUInteger location, NSUInteger length) {
  return {location, length};
}

inline constexpr NSPoint NSZeroPoint{};
inline constexpr NSSize NSZeroSize{};
inline constexpr NSRect NSZeroRect{};

enum NSRectEdge : NSUInteger { NSMinXEdge = 0, NSMinYEdge = 1, NSMaxXEdge = 2, NSMaxYEdge = 3 };

constexpr CGFloat NSMinX(const NSRect& r) {
  return r.origin.x;
}
constexpr CGFloat NSMinY(const NSRect& r) {
  return r.origin.y;
}
constexpr CGFloat NSMaxX(const NSRect& r) {
  return r.origin.x + r.size.width;
}
constexpr CGFloat NSMaxY(const NSRect& r) {
  return r.origin.y + r.size.height;
}
constexpr CGFloat NSWidth(const NSRect& r) {
  return r.size.width;
}
constexpr CGFloat NSHeight(const NSRect& r) {
  return r.size.height;
}
constexpr CGFloat NSMidX(const NSRect& r) {
  return r.origin.x + r.size.width / 2;
}
constexpr CGFloat NSMidY(const NSRect& r) {
  return r.origin.y + r.size.height / 2;
}
constexpr NSUInteger NSMaxRange(const NSRange& r) {
  return r.location + r.length;
}

constexpr bool NSEqualRects(const NSRect& a, const NSRect& b) {
  return a == b;
}
constexpr bool NSIsEmptyRect(const NSRect& r) {
  return !(r.size.width > 0 && r.size.height > 0);
}

// Half-open on the far edges, as on the platform (with unflipped coordinates).
constexpr bool NSPointInRect(const NSPoint& p, const NSRect& r) {
  return p.x >= NSMinX(r) && p.x < NSMaxX(r) && p.y >= NSMinY(r) && p.y < NSMaxY(r);
}

constexpr NSRect NSOffsetRect(const NSRect& r, CGFloat dx, CGFloat dy) {
  return {{r.origin.x + dx, r.origin.y + dy}, r.size};
}

// Shrinks by dx on the left and right and dy at the bottom and top; negative values grow it.
constexpr NSRect NSInsetRect(const NSRect& r, CGFloat dx, CGFloat dy) {
  return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}

// The smallest rectangle with whole-number edges that holds r; an empty rectangle gives zero.
NSRect NSIntegralRect(const NSRect& r);

inline const NSRange NSNotFoundRange{static_cast<NSUInteger>(NSNotFound), 0};
