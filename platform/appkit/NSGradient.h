// A linear blend between colours, drawn across a rectangle or a path at an angle.
#pragma once

#include <vector>

#include "platform/appkit/NSGraphicsContext.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"
#include "platform/runtime/Objc.h"

struct NSBezierPath;
struct NSColor;

struct NSGradient : NSObject {
  DEFERRO_OBJECT(NSGradient, NSObject);

  struct Stop {
    CGFloat location;  // 0 at the start, 1 at the end
    NSGraphicsContext::RGBA color;
  };

  // Nil colours are a fault that gives no gradient.
  id initWithStartingColorEndingColor(NSColor* start, NSColor* end);

  // Angles are in degrees, counter-clockwise from the positive x axis; the starting colour
  // lies at the tail of that direction, so 90 runs from the bottom edge up and 270 from the
  // top edge down, on the coordinates of the context.
  void drawInRectAngle(NSRect rect, CGFloat angle) const;
  // Over the path's bounds, clipped to the path.
  void drawInBezierPathAngle(NSBezierPath* path, CGFloat angle) const;
  void drawFromPointToPoint(NSPoint start, NSPoint end) const;

  NSInteger numberOfColorStops() const { return static_cast<NSInteger>(stops_.size()); }
  const std::vector<Stop>& stops() const { return stops_; }

 private:
  std::vector<Stop> stops_;
};

namespace sel {
inline constexpr rt::Selector<"drawInBezierPath:angle:", void(NSBezierPath*, CGFloat)>
    drawInBezierPath_angle;
inline constexpr rt::Selector<"drawInRect:angle:", void(NSRect, CGFloat)> drawInRect_angle;
inline constexpr rt::Selector<"initWithStartingColor:endingColor:", id(NSColor*, NSColor*)>
    initWithStartingColor_endingColor;
inline constexpr rt::Selector<"numberOfColorStops", NSInteger()> numberOfColorStops;
}  // namespace sel
