/*
 * Keeps a path as one flat list of move, line, curve and close elements and replays that list into
 * Cairo to fill, stroke, clip or hit-test. Rectangles, ovals, rounded rectangles and arcs are
 * reduced to the same basic calls, so the measuring and drawing code deals with four element types
 * and nothing else. Lines, curves, arcs and closes need an element before them, so a path has to
 * begin with a move or with a shape that makes its own. The drawing methods look up the current
 * graphics context on each call and do nothing without one, while the hit test brings its own.
 */
#include "platform/appkit/NSBezierPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSView.h"  // bounds
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

namespace {

using Element = NSBezierPath::Element;

// Bézier handles for a quarter circle or less: 4/3 tan(sweep / 4) of the radius.
constexpr CGFloat kappa(CGFloat sweep) {
  // For a quarter turn this is 4/3 * tan(22.5°), about 0.5523. A negative sweep gives a negative
  // result, which lets the arc code use one formula for both directions.
  return 4.0 / 3.0 * std::tan(sweep / 4);
}

// Angles are in radians, measured from the positive x axis towards positive y.
NSPoint onCircle(NSPoint centre, CGFloat radius, CGFloat angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Extends [low, high] by where a cubic's coordinate turns back, found from the roots of its
// derivative: the curve's true extent rather than its handles'.
void widenByCubic(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3, CGFloat& low, CGFloat& high) {
  // The cubic in its Bernstein form, where p0 and p3 are the ends and p1 and p2 the handles.
  auto at = [&](CGFloat t) {
    CGFloat u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
  };
  // These are the coefficients of the derivative divided by 3, which leaves its roots unchanged.
  // For coordinates 0, 1, 1, 0 they are a = 0, b = -2, c = 1, so the curve turns at t = 0.5 and
  // reaches 0.75, although its handles reach 1.
  CGFloat a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
  auto take = [&](CGFloat t) {
    // Roots outside the open interval lie beyond the drawn piece. The end points are not looked at
    // here, so the caller must already have them in the range.
    if (t <= 0 || t >= 1) return;
    // Rounding must not move an edge that an end point already gives.
    CGFloat v = at(t);
    if (v < low - 1e-9) low = v;
    if (v > high + 1e-9) high = v;
  };
  // With no square term the derivative is a straight line with one root at most, and the general
  // formula would divide by zero. If b vanishes too, the coordinate never turns.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) take(-c / b);
    return;
  }
  CGFloat discriminant = b * b - 4 * a * c;
  // No real root means the coordinate runs one way from end to end, so the end points already give
  // its extent.
  if (discriminant < 0) return;
  CGFloat root = std::sqrt(discriminant);
  take((-b + root) / (2 * a));
  take((-b - root) / (2 * a));
}

NSRect rectSpanning(CGFloat minX, CGFloat minY, CGFloat maxX, CGFloat maxY) {
  return NSMakeRect(minX, minY, maxX - minX, maxY - minY);
}

// This and the next three functions answer the class messages. They wrap the static factories,
// whose Ref owns the new path, and hand out an autoreleased path instead.
NSBezierPath* bezierPath(Class, SEL) {
  return autoreleased(NSBezierPath::make());
}
NSBezierPath* withRect(Class, SEL, NSRect rect) {
  return autoreleased(NSBezierPath::withRect(rect));
}
NSBezierPath* withOval(Class, SEL, NSRect rect) {
  return autoreleased(NSBezierPath::withOvalInRect(rect));
}
NSBezierPath* withRoundedRect(Class, SEL, NSRect rect, CGFloat xRadius, CGFloat yRadius) {
  return autoreleased(NSBezierPath::withRoundedRect(rect, xRadius, yRadius));
}

}  // namespace

// The factories below and copy all start from this empty path, with the default width and styles
// from the header.
rt::Ref<NSBezierPath> NSBezierPath::make() {
  return rt::adopt(static_cast<NSBezierPath*>(rt::createInstance(classObject())));
}

rt::Ref<NSBezierPath> NSBezierPath::withRect(NSRect rect) {
  auto path = make();
  path->appendRect(rect);
  return path;
}

rt::Ref<NSBezierPath> NSBezierPath::withOvalInRect(NSRect rect) {
  auto path = make();
  path->appendOvalInRect(rect);
  return path;
}

rt::Ref<NSBezierPath> NSBezierPath::withRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius) {
  auto path = make();
  path->appendRoundedRect(rect, xRadius, yRadius);
  return path;
}

// Any element will do, since even after a close there is a point to go on from. The selector is
// passed in so that the fault names the call that was made, not this helper.
bool NSBezierPath::hasCurrentPoint(const char* selector) const {
  if (!elements_.empty()) return true;
  rt::reportFault(std::string("-[NSBezierPath ") + selector + "]: no current point");
  return false;
}

// A move needs no current point, so it can open an empty path. Moves in a row are all kept, and
// each counts in the bounds.
void NSBezierPath::moveToPoint(NSPoint point) {
  elements_.push_back({NSMoveToBezierPathElement, {point}});
}

void NSBezierPath::lineToPoint(NSPoint point) {
  if (!hasCurrentPoint("lineToPoint:")) return;
  elements_.push_back({NSLineToBezierPathElement, {point}});
}

void NSBezierPath::curveToPoint(NSPoint end, NSPoint control1, NSPoint control2) {
  if (!hasCurrentPoint("curveToPoint:controlPoint1:controlPoint2:")) return;
  // The end comes first in the arguments but last in the element, the order in which Cairo also
  // takes the three points.
  elements_.push_back({NSCurveToBezierPathElement, {control1, control2, end}});
}

void NSBezierPath::appendArcFromPoint(NSPoint from, NSPoint to, CGFloat radius) {
  // Checked here as well as in lineToPoint, so that the fault carries this selector and nothing is
  // computed from a missing start.
  if (!hasCurrentPoint("appendBezierPathWithArcFromPoint:toPoint:radius:")) return;
  NSPoint start = currentPoint();
  // Both arms are measured outwards from the corner: u back to the current point, v on to `to`.
  CGFloat ux = start.x - from.x, uy = start.y - from.y;
  CGFloat vx = to.x - from.x, vy = to.y - from.y;
  CGFloat ulength = std::hypot(ux, uy), vlength = std::hypot(vx, vy);
  // An arm of no length has no direction, and scaling it to length 1 below would divide by zero.
  if (radius <= 0 || ulength == 0 || vlength == 0) {
    lineToPoint(from);
    return;
  }
  ux /= ulength, uy /= ulength, vx /= vlength, vy /= vlength;
  // With both arms at length 1, these are the sine and cosine of the angle between them.
  CGFloat cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
  // Arms on one line, whether they fold back or run straight on, leave no corner to round, and
  // `reach` would divide by almost nothing.
  if (std::abs(cross) < 1e-12) {
    lineToPoint(from);
    return;
  }
  // The circle sits in the angle at `from`, touching both arms at `reach` from the corner:
  // r / tan(half the angle), with the tangent of the half angle as |cross| / (1 + dot) so that
  // a right angle gives the radius exactly.
  CGFloat reach = radius * (1 + dot) / std::abs(cross);
  // Going from (0,0) by the corner (10,0) to (10,10) with radius 2, u is (-1,0), v is (0,1), cross
  // is -1 and dot is 0. That makes reach 2, so the arc starts at (8,0) and ends at (10,2).
  NSPoint first{from.x + ux * reach, from.y + uy * reach};
  NSPoint last{from.x + vx * reach, from.y + vy * reach};
  // The sum of two unit arms points along the line that halves the angle, where the centre lies.
  // Its length is divided out and replaced by the distance from corner to centre, the hypotenuse
  // over radius and reach. In the example that gives (8,2).
  CGFloat bisector = std::hypot(ux + vx, uy + vy);
  CGFloat toCentre = std::hypot(radius, reach);
  NSPoint centre{from.x + (ux + vx) / bisector * toCentre,
                 from.y + (uy + vy) / bisector * toCentre};
  CGFloat startAngle = std::atan2(first.y - centre.y, first.x - centre.x);
  // The arc turns by half a circle less the angle at the corner: arms 60° apart give an arc of
  // 120°, drawn as two pieces of 60°.
  CGFloat sweep = std::numbers::pi - std::atan2(std::abs(cross), dot);
  // A right turn at the corner runs the arc clockwise, a left turn counter-clockwise.
  if (cross > 0) sweep = -sweep;

  // This line is added even when the current point is already the touching point, so it may have
  // no length.
  lineToPoint(first);
  // The small amount taken off stops a quarter turn that rounding has made slightly too large from
  // being split in two.
  int pieces = static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9));
  // The step keeps the sign of the sweep, so k is negative for a clockwise arc and the handles
  // below turn round with it.
  CGFloat step = sweep / pieces, k = kappa(step) * radius;
  for (int i = 0; i < pieces; ++i) {
    CGFloat a = startAngle + step * i, b = a + step;
    NSPoint p = onCircle(centre, radius, a);
    // The last piece ends on the touching point itself rather than on one recomputed by sine and
    // cosine, so what follows starts exactly on the arm.
    NSPoint q = i == pieces - 1 ? last : onCircle(centre, radius, b);
    // (-sin, cos) is the circle's tangent in the direction of growing angle. The first handle goes
    // forward along it from p, the second goes back along it from q.
    NSPoint c1{p.x - k * std::sin(a), p.y + k * std::cos(a)};
    NSPoint c2{q.x + k * std::sin(b), q.y - k * std::cos(b)};
    curveToPoint(q, c1, c2);
  }
}

// The element stores no point. currentPoint finds the start of the subpath again when it is asked.
void NSBezierPath::closePath() {
  if (!hasCurrentPoint("closePath")) return;
  elements_.push_back({NSClosePathBezierPathElement, {}});
}

// Starts its own subpath, so it works on an empty path. It adds five elements, and the close draws
// the fourth side.
void NSBezierPath::appendRect(NSRect rect) {
  moveToPoint({NSMinX(rect), NSMinY(rect)});
  lineToPoint({NSMaxX(rect), NSMinY(rect)});
  lineToPoint({NSMaxX(rect), NSMaxY(rect)});
  lineToPoint({NSMinX(rect), NSMaxY(rect)});
  closePath();
}

// With radii of half the sides, the straight parts of the rounded rectangle shrink to nothing.
// Their four line elements stay in the list all the same, so an oval has ten elements. A rectangle
// of no width or height comes out as a plain rectangle.
void NSBezierPath::appendOvalInRect(NSRect rect) {
  appendRoundedRect(rect, NSWidth(rect) / 2, NSHeight(rect) / 2);
}

void NSBezierPath::appendRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius) {
  // Radii stop at half the side so that two corners cannot overlap: in a 10 by 4 rectangle, radii
  // of 3 and 3 become 3 and 2.
  xRadius = std::clamp(xRadius, 0.0, NSWidth(rect) / 2);
  yRadius = std::clamp(yRadius, 0.0, NSHeight(rect) / 2);
  // One radius of zero is enough to make the corners square. The path then has the five elements
  // of appendRect and starts at a corner.
  if (xRadius == 0 || yRadius == 0) {
    appendRect(rect);
    return;
  }
  // For a radius of 10 the handle is about 5.52 long, so it stops about 4.48 short of the corner.
  CGFloat kx = kappa(std::numbers::pi / 2) * xRadius, ky = kappa(std::numbers::pi / 2) * yRadius;
  CGFloat left = NSMinX(rect), right = NSMaxX(rect), bottom = NSMinY(rect), top = NSMaxY(rect);
  // Counter-clockwise from the middle of the bottom edge's straight part.
  moveToPoint({left + xRadius, bottom});
  lineToPoint({right - xRadius, bottom});
  // Each corner has one handle along the edge it leaves and one along the edge it joins, which
  // keeps the outline smooth where curve and line meet.
  curveToPoint({right, bottom + yRadius}, {right - xRadius + kx, bottom},
               {right, bottom + yRadius - ky});
  lineToPoint({right, top - yRadius});
  curveToPoint({right - xRadius, top}, {right, top - yRadius + ky}, {right - xRadius + kx, top});
  lineToPoint({left + xRadius, top});
  curveToPoint({left, top - yRadius}, {left + xRadius - kx, top}, {left, top - yRadius + ky});
  lineToPoint({left, bottom + yRadius});
  // This curve ends on the point of the opening move. The close is still needed so that a stroke
  // joins there instead of drawing two caps.
  curveToPoint({left + xRadius, bottom}, {left, bottom + yRadius - ky},
               {left + xRadius - kx, bottom});
  closePath();
}

// Takes over the elements alone; line width, winding rule, cap and join stay those of this path.
// Inserting a vector's own range into itself is not allowed, hence the copy.
void NSBezierPath::appendPath(NSBezierPath* path) {
  if (!path) return;
  auto others = path->elements_;  // the path may be this one
  elements_.insert(elements_.end(), others.begin(), others.end());
}

// The width and the styles survive. The path needs a new move before it takes lines or curves
// again.
void NSBezierPath::removeAllPoints() {
  elements_.clear();
}

NSBezierPathElement NSBezierPath::elementAtIndexAssociatedPoints(NSInteger index,
                                                                 NSPoint* points) const {
  if (index < 0 || index >= elementCount()) {
    rt::reportFault("-[NSBezierPath elementAtIndex:associatedPoints:]: index out of range");
    return NSMoveToBezierPathElement;
  }
  const Element& element = elements_[index];
  // Only this many points are written: three for a curve, none for a close, one otherwise. The
  // rest of the caller's buffer stays as it was.
  int count = element.type == NSCurveToBezierPathElement     ? 3
              : element.type == NSClosePathBezierPathElement ? 0
                                                             : 1;
  if (points) std::copy_n(element.points.begin(), count, points);
  return element.type;
}

NSBezierPathElement NSBezierPath::elementAtIndex(NSInteger index) const {
  return elementAtIndexAssociatedPoints(index, nullptr);
}

NSPoint NSBezierPath::currentPoint() const {
  if (!hasCurrentPoint("currentPoint")) return NSZeroPoint;
  const Element& last = elements_.back();
  if (last.type == NSCurveToBezierPathElement) return last.points[2];
  if (last.type != NSClosePathBezierPathElement) return last.points[0];
  // A close goes back to the nearest move before it: after a move to (1,1), a line to (5,1) and a
  // close, the answer is (1,1).
  for (auto e = elements_.rbegin(); e != elements_.rend(); ++e)
    if (e->type == NSMoveToBezierPathElement) return e->points[0];
  // A list that is not empty starts with a move, because the other elements are refused on an
  // empty path and appendPath copies lists built the same way. The search therefore ends before
  // this line.
  return NSZeroPoint;
}

NSRect NSBezierPath::bounds() const {
  if (elements_.empty()) return NSZeroRect;
  // Starting from infinities lets the first point set all four edges. The test for an empty path
  // above keeps them out of the result.
  CGFloat minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  NSPoint at{};
  auto take = [&](NSPoint p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  for (const Element& e : elements_) {
    switch (e.type) {
      case NSMoveToBezierPathElement:
      case NSLineToBezierPathElement:
        take(e.points[0]);
        at = e.points[0];
        break;
      case NSCurveToBezierPathElement:
        // The end goes in first because widenByCubic looks only between the ends. The two axes
        // turn at different places, so each is widened by itself.
        take(e.points[2]);
        widenByCubic(at.x, e.points[0].x, e.points[1].x, e.points[2].x, minX, maxX);
        widenByCubic(at.y, e.points[0].y, e.points[1].y, e.points[2].y, minY, maxY);
        at = e.points[2];
        break;
      // The closing line runs between points already counted, so it adds nothing.
      case NSClosePathBezierPathElement:
        break;
    }
  }
  return rectSpanning(minX, minY, maxX, maxY);
}

// Cheaper than bounds but looser: a curve with y values 0, 1, 1, 0 reaches 1 here and 0.75 there.
NSRect NSBezierPath::controlPointBounds() const {
  if (elements_.empty()) return NSZeroRect;
  CGFloat minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    NSPoint points[3];
    // The call below does not say how many points it wrote, so the count is worked out again. For
    // a close the buffer is left unwritten and must not be read.
    int count = elements_[i].type == NSCurveToBezierPathElement     ? 3
                : elements_[i].type == NSClosePathBezierPathElement ? 0
                                                                    : 1;
    elementAtIndexAssociatedPoints(static_cast<NSInteger>(i), points);
    for (int p = 0; p < count; ++p) {
      minX = std::min(minX, points[p].x), maxX = std::max(maxX, points[p].x);
      minY = std::min(minY, points[p].y), maxY = std::max(maxY, points[p].y);
    }
  }
  return rectSpanning(minX, minY, maxX, maxY);
}

void NSBezierPath::appendTo(cairo_t* cairo) const {
  // Cairo keeps a current path between calls, and without this the elements would be added to
  // whatever was left there.
  cairo_new_path(cairo);
  for (const Element& e : elements_) {
    switch (e.type) {
      case NSMoveToBezierPathElement:
        cairo_move_to(cairo, e.points[0].x, e.points[0].y);
        break;
      case NSLineToBezierPathElement:
        cairo_line_to(cairo, e.points[0].x, e.points[0].y);
        break;
      case NSCurveToBezierPathElement:
        cairo_curve_to(cairo, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                       e.points[2].x, e.points[2].y);
        break;
      case NSClosePathBezierPathElement:
        cairo_close_path(cairo);
        break;
    }
  }
  // Cairo uses the fill rule for fills, clips and hit tests but not for strokes. It stays set on
  // the context afterwards.
  cairo_set_fill_rule(cairo, windingRule_ == NSEvenOddWindingRule ? CAIRO_FILL_RULE_EVEN_ODD
                                                                  : CAIRO_FILL_RULE_WINDING);
}

BOOL NSBezierPath::containsPoint(NSPoint point) const {
  // cairo_in_fill works from the geometry and ignores surface size and clip, so one pixel is
  // enough. The private context also lets this work with no drawing going on and leaves the
  // current one untouched.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cairo = cairo_create(surface);
  appendTo(cairo);
  BOOL inside = cairo_in_fill(cairo, point.x, point.y) ? YES : NO;
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  return inside;
}

// The colour is read from the context at each call, so the path holds none of its own. cairo_fill
// uses up Cairo's current path, while the elements here remain for another drawing.
void NSBezierPath::fill() const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  cairo_t* cairo = context->cairo();
  auto color = context->fillColor();
  appendTo(cairo);
  cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
  cairo_fill(cairo);
}

void NSBezierPath::stroke() const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  cairo_t* cairo = context->cairo();
  auto color = context->strokeColor();
  appendTo(cairo);
  // A width of 0 is the thinnest line the device can show, as on the platform.
  CGFloat width = lineWidth_;
  // Cairo draws nothing for a width of 0, so one device pixel is turned into user units: at a
  // scale of 2 that is 0.5. Taking the length of the converted vector gives the right width under
  // rotation too.
  if (width <= 0) {
    double dx = 1, dy = 0;
    cairo_device_to_user_distance(cairo, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  cairo_set_line_width(cairo, width);
  // Values other than round and square fall back to a butt cap; the join below falls back to a
  // mitre in the same way.
  cairo_set_line_cap(cairo, lineCap_ == NSRoundLineCapStyle    ? CAIRO_LINE_CAP_ROUND
                            : lineCap_ == NSSquareLineCapStyle ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cairo, lineJoin_ == NSRoundLineJoinStyle   ? CAIRO_LINE_JOIN_ROUND
                             : lineJoin_ == NSBevelLineJoinStyle ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
  // Corners sharper than about 11.5° are cut off as bevels. Width, cap, join and limit are set at
  // every stroke, so settings left by earlier drawing do not matter.
  cairo_set_miter_limit(cairo, 10);
  cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
  cairo_stroke(cairo);
}

// cairo_clip intersects with the clip in force, so repeated calls can only make the area smaller.
// An empty path leaves nothing to draw on.
void NSBezierPath::addClip() const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  appendTo(context->cairo());
  cairo_clip(context->cairo());
}

void NSBezierPath::setClip() const {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context) return;
  // The whole clip goes, including what callers further out had set; only restoring a saved Cairo
  // state brings it back.
  cairo_reset_clip(context->cairo());
  addClip();
}

// The elements are copied by value, so the two paths can change independently. A new drawing
// attribute has to be added here by hand. leak passes the reference to the caller, who must
// release it.
id NSBezierPath::copy() const {
  auto path = make();
  path->elements_ = elements_;
  path->lineWidth_ = lineWidth_;
  path->windingRule_ = windingRule_;
  path->lineCap_ = lineCap_;
  path->lineJoin_ = lineJoin_;
  return path.leak();
}

DEFERRO_IMPLEMENT(NSBezierPath, NSObject) {
  // The class messages go to the autoreleasing functions at the top, not to the static factories.
  // elements() and appendTo have no selector and can be reached from C++ alone.
  c.classMethod<&bezierPath>(sel::bezierPath)
      .classMethod<&withRect>(sel::bezierPathWithRect)
      .classMethod<&withOval>(sel::bezierPathWithOvalInRect)
      .classMethod<&withRoundedRect>(sel::bezierPathWithRoundedRect_xRadius_yRadius);
  c.method<&NSBezierPath::moveToPoint>(sel::moveToPoint)
      .method<&NSBezierPath::lineToPoint>(sel::lineToPoint)
      .method<&NSBezierPath::curveToPoint>(sel::curveToPoint_controlPoint1_controlPoint2)
      .method<&NSBezierPath::appendArcFromPoint>(
          sel::appendBezierPathWithArcFromPoint_toPoint_radius)
      .method<&NSBezierPath::closePath>(sel::closePath)
      .method<&NSBezierPath::appendRect>(sel::appendBezierPathWithRect)
      .method<&NSBezierPath::appendOvalInRect>(sel::appendBezierPathWithOvalInRect)
      .method<&NSBezierPath::appendRoundedRect>(
          sel::appendBezierPathWithRoundedRect_xRadius_yRadius)
      .method<&NSBezierPath::appendPath>(sel::appendBezierPath)
      .method<&NSBezierPath::removeAllPoints>(sel::removeAllPoints)
      .method<&NSBezierPath::isEmpty>(sel::isEmpty)
      .method<&NSBezierPath::elementCount>(sel::elementCount)
      .method<&NSBezierPath::elementAtIndexAssociatedPoints>(sel::elementAtIndex_associatedPoints)
      .method<&NSBezierPath::elementAtIndex>(sel::elementAtIndex)
      .method<&NSBezierPath::currentPoint>(sel::currentPoint)
      .method<&NSBezierPath::bounds>(sel::bounds)
      .method<&NSBezierPath::controlPointBounds>(sel::controlPointBounds)
      .method<&NSBezierPath::containsPoint>(sel::containsPoint)
      .method<&NSBezierPath::lineWidth>(sel::lineWidth)
      .method<&NSBezierPath::setLineWidth>(sel::setLineWidth)
      .method<&NSBezierPath::windingRule>(sel::windingRule)
      .method<&NSBezierPath::setWindingRule>(sel::setWindingRule)
      .method<&NSBezierPath::lineCapStyle>(sel::lineCapStyle)
      .method<&NSBezierPath::setLineCapStyle>(sel::setLineCapStyle)
      .method<&NSBezierPath::lineJoinStyle>(sel::lineJoinStyle)
      .method<&NSBezierPath::setLineJoinStyle>(sel::setLineJoinStyle)
      .method<&NSBezierPath::fill>(sel::fill)
      .method<&NSBezierPath::stroke>(sel::stroke)
      .method<&NSBezierPath::addClip>(sel::addClip)
      .method<&NSBezierPath::setClip>(sel::setClip)
      .method<&NSBezierPath::copy>(sel::copy);
}
