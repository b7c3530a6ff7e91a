// A path of straight lines and cubic curves that fills, strokes or clips in the current
// graphics context. Its elements are kept as given, so code and tests can read a path back.
#pragma once

#include <array>
#include <vector>

#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"
#include "platform/runtime/Objc.h"

using cairo_t = struct _cairo;

DEFERRO_ENCODING(NSPoint*, "^{CGPoint=dd}");

enum NSBezierPathElement : NSUInteger {
  NSMoveToBezierPathElement = 0,
  NSLineToBezierPathElement = 1,
  NSCurveToBezierPathElement = 2,
  NSClosePathBezierPathElement = 3,
};

enum NSWindingRule : NSUInteger { NSNonZeroWindingRule = 0, NSEvenOddWindingRule = 1 };
enum NSLineCapStyle : NSUInteger {
  NSButtLineCapStyle = 0,
  NSRoundLineCapStyle = 1,
  NSSquareLineCapStyle = 2,
};
enum NSLineJoinStyle : NSUInteger {
  NSMiterLineJoinStyle = 0,
  NSRoundLineJoinStyle = 1,
  NSBevelLineJoinStyle = 2,
};

struct NSBezierPath : NSObject {
  DEFERRO_OBJECT(NSBezierPath, NSObject);

  struct Element {
    NSBezierPathElement type;
    // A move or line has its end point first; a curve has its two control points, then its end.
    std::array<NSPoint, 3> points;
  };

  static rt::Ref<NSBezierPath> make();
  static rt::Ref<NSBezierPath> withRect(NSRect rect);
  static rt::Ref<NSBezierPath> withOvalInRect(NSRect rect);
  static rt::Ref<NSBezierPath> withRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius);

  void moveToPoint(NSPoint point);
  // Without a current point these are faults that add nothing.
  void lineToPoint(NSPoint point);
  void curveToPoint(NSPoint end, NSPoint control1, NSPoint control2);
  // The tangent arc: a line from the current point to where the circle of `radius` touches the
  // line towards `from`, then the arc (as curves of at most a quarter turn each) to where it
  // touches the line from `from` to `to`. Points in one line, or no radius, give a line to `from`.
  void appendArcFromPoint(NSPoint from, NSPoint to, CGFloat radius);
  void closePath();
  void appendRect(NSRect rect);
  void appendOvalInRect(NSRect rect);
  void appendRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius);
  void appendPath(NSBezierPath* path);
  void removeAllPoints();

  BOOL isEmpty() const { return elements_.empty(); }
  NSInteger elementCount() const { return static_cast<NSInteger>(elements_.size()); }
  // The element's type, its points copied to `points` (room for three) when given. An index
  // out of range is a fault that answers a move and no points.
  NSBezierPathElement elementAtIndexAssociatedPoints(NSInteger index, NSPoint* points) const;
  NSBezierPathElement elementAtIndex(NSInteger index) const;
  const std::vector<Element>& elements() const { return elements_; }
  // The end of the last element (the start of its subpath after a close); a fault without one.
  NSPoint currentPoint() const;
  // What the path covers, curves at their extremes rather than at their control points.
  NSRect bounds() const;
  // Every point of the path, control points included.
  NSRect controlPointBounds() const;
  BOOL containsPoint(NSPoint point) const;

  CGFloat lineWidth() const { return lineWidth_; }
  void setLineWidth(CGFloat width) { lineWidth_ = width; }
  NSWindingRule windingRule() const { return windingRule_; }
  void setWindingRule(NSWindingRule rule) { windingRule_ = rule; }
  NSLineCapStyle lineCapStyle() const { return lineCap_; }
  void setLineCapStyle(NSLineCapStyle style) { lineCap_ = style; }
  NSLineJoinStyle lineJoinStyle() const { return lineJoin_; }
  void setLineJoinStyle(NSLineJoinStyle style) { lineJoin_ = style; }

  // In the current context, with its fill or stroke colour; nothing without a context.
  void fill() const;
  void stroke() const;
  // Narrows the current clip to the path; setClip replaces the clip with it.
  void addClip() const;
  void setClip() const;

  // Sets the path as Cairo's current path, and the fill rule with it.
  void appendTo(cairo_t* cairo) const;

  id copy() const;

 private:
  bool hasCurrentPoint(const char* selector) const;

  std::vector<Element> elements_;
  CGFloat lineWidth_ = 1;
  NSWindingRule windingRule_ = NSNonZeroWindingRule;
  NSLineCapStyle lineCap_ = NSButtLineCapStyle;
  NSLineJoinStyle lineJoin_ = NSMiterLineJoinStyle;
};

namespace sel {
inline constexpr rt::Selector<"addClip", void()> addClip;
inline constexpr rt::Selector<"appendBezierPath:", void(NSBezierPath*)> appendBezierPath;
inline constexpr rt::Selector<"appendBezierPathWithArcFromPoint:toPoint:radius:",
                              void(NSPoint, NSPoint, CGFloat)>
    appendBezierPathWithArcFromPoint_toPoint_radius;
inline constexpr rt::Selector<"appendBezierPathWithOvalInRect:", void(NSRect)>
    appendBezierPathWithOvalInRect;
inline constexpr rt::Selector<"appendBezierPathWithRect:", void(NSRect)> appendBezierPathWithRect;
inline constexpr rt::Selector<"appendBezierPathWithRoundedRect:xRadius:yRadius:",
                              void(NSRect, CGFloat, CGFloat)>
    appendBezierPathWithRoundedRect_xRadius_yRadius;
inline constexpr rt::Selector<"bezierPath", NSBezierPath*()> bezierPath;
inline constexpr rt::Selector<"bezierPathWithOvalInRect:", NSBezierPath*(NSRect)>
    bezierPathWithOvalInRect;
inline constexpr rt::Selector<"bezierPathWithRect:", NSBezierPath*(NSRect)> bezierPathWithRect;
inline constexpr rt::Selector<"bezierPathWithRoundedRect:xRadius:yRadius:",
                              NSBezierPath*(NSRect, CGFloat, CGFloat)>
    bezierPathWithRoundedRect_xRadius_yRadius;
inline constexpr rt::Selector<"closePath", void()> closePath;
inline constexpr rt::Selector<"containsPoint:", BOOL(NSPoint)> containsPoint;
inline constexpr rt::Selector<"controlPointBounds", NSRect()> controlPointBounds;
inline constexpr rt::Selector<"curveToPoint:controlPoint1:controlPoint2:",
                              void(NSPoint, NSPoint, NSPoint)>
    curveToPoint_controlPoint1_controlPoint2;
inline constexpr rt::Selector<"currentPoint", NSPoint()> currentPoint;
inline constexpr rt::Selector<"elementAtIndex:", NSBezierPathElement(NSInteger)> elementAtIndex;
inline constexpr rt::Selector<"elementAtIndex:associatedPoints:",
                              NSBezierPathElement(NSInteger, NSPoint*)>
    elementAtIndex_associatedPoints;
inline constexpr rt::Selector<"elementCount", NSInteger()> elementCount;
inline constexpr rt::Selector<"fill", void()> fill;
inline constexpr rt::Selector<"isEmpty", BOOL()> isEmpty;
inline constexpr rt::Selector<"lineCapStyle", NSLineCapStyle()> lineCapStyle;
inline constexpr rt::Selector<"lineJoinStyle", NSLineJoinStyle()> lineJoinStyle;
inline constexpr rt::Selector<"lineToPoint:", void(NSPoint)> lineToPoint;
inline constexpr rt::Selector<"lineWidth", CGFloat()> lineWidth;
inline constexpr rt::Selector<"moveToPoint:", void(NSPoint)> moveToPoint;
inline constexpr rt::Selector<"removeAllPoints", void()> removeAllPoints;
inline constexpr rt::Selector<"setClip", void()> setClip;
inline constexpr rt::Selector<"setLineCapStyle:", void(NSLineCapStyle)> setLineCapStyle;
inline constexpr rt::Selector<"setLineJoinStyle:", void(NSLineJoinStyle)> setLineJoinStyle;
inline constexpr rt::Selector<"setLineWidth:", void(CGFloat)> setLineWidth;
inline constexpr rt::Selector<"setWindingRule:", void(NSWindingRule)> setWindingRule;
inline constexpr rt::Selector<"stroke", void()> stroke;
inline constexpr rt::Selector<"windingRule", NSWindingRule()> windingRule;
}  // namespace sel
