/*
 * Paints a two-colour linear blend with Cairo into the thread's current graphics context. The
 * drawing calls narrow down in steps: the path form clips to its path and hands its bounds to the
 * rectangle form, which clips again, works out the blend's end points and lets the point form
 * paint. Without a current context they draw nothing.
 */
#include "platform/appkit/NSGradient.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSColor.h"
#include "platform/runtime/NSObject.h"

// On a nil colour the receiver releases itself, so callers must go on with the returned value and
// not the pointer they sent the message to.
id NSGradient::initWithStartingColorEndingColor(NSColor* start, NSColor* end) {
  if (!start || !end) {
    rt::reportFault("-[NSGradient initWithStartingColor:endingColor:]: a colour is nil");
    rt::releaseObject(this);
    return nil;
  }
  stops_ = {{0, start->deviceRGBA()}, {1, end->deviceRGBA()}};
  return this;
}

void NSGradient::drawFromPointToPoint(NSPoint start, NSPoint end) const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  for (const Stop& stop : stops_)
    cairo_pattern_add_color_stop_rgba(pattern, stop.location, stop.color.red, stop.color.green,
                                      stop.color.blue, stop.color.alpha);
  // Padding carries the end colours on beyond both points, so cairo_paint covers the whole current
  // clip and not just the band between them.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(context->cairo(), pattern);
  cairo_paint(context->cairo());
  // Cairo's source holds its own reference to the pattern, so only the local one is dropped here.
  cairo_pattern_destroy(pattern);
}

void NSGradient::drawInRectAngle(NSRect rect, CGFloat angle) const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context || NSIsEmptyRect(rect)) return;
  cairo_t* cairo = context->cairo();
  // The blend runs through the centre, long enough that its ends touch the farthest corners.
  CGFloat radians = angle * std::numbers::pi / 180;
  CGFloat dx = std::cos(radians), dy = std::sin(radians);
  // This is the centre-to-corner distance measured along the blend's direction. A 100 by 50
  // rectangle gives 25 at 90 degrees, and about 53 at 45 degrees: (70.7 + 35.4) / 2.
  CGFloat half = (std::abs(rect.size.width * dx) + std::abs(rect.size.height * dy)) / 2;
  NSPoint centre{NSMidX(rect), NSMidY(rect)};
  cairo_save(cairo);
  cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_clip(cairo);
  drawFromPointToPoint({centre.x - dx * half, centre.y - dy * half},
                       {centre.x + dx * half, centre.y + dy * half});
  cairo_restore(cairo);
}

void NSGradient::drawInBezierPathAngle(NSBezierPath* path, CGFloat angle) const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context || !path) return;
  cairo_t* cairo = context->cairo();
  cairo_save(cairo);
  path->appendTo(cairo);
  // Clips intersect, so the rectangle clip added by drawInRectAngle can only narrow this one.
  cairo_clip(cairo);
  drawInRectAngle(path->bounds(), angle);
  cairo_restore(cairo);
}

DEFERRO_IMPLEMENT(NSGradient, NSObject) {
  c.method<&NSGradient::initWithStartingColorEndingColor>(sel::initWithStartingColor_endingColor)
      .method<&NSGradient::drawInRectAngle>(sel::drawInRect_angle)
      .method<&NSGradient::drawInBezierPathAngle>(sel::drawInBezierPath_angle)
      .method<&NSGradient::numberOfColorStops>(sel::numberOfColorStops);
}
