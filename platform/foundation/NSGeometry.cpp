/*
 * Widens a rectangle outward to whole-number edges: origin 0.5 with width 1 becomes origin 0 with
 * width 2.
 */
#include "platform/foundation/NSGeometry.h"

#include <cmath>

NSRect NSIntegralRect(const NSRect& r) {
  if (NSIsEmptyRect(r)) return NSZeroRect;
  CGFloat minX = std::floor(NSMinX(r)), minY = std::floor(NSMinY(r));
  CGFloat maxX = std::ceil(NSMaxX(r)), maxY = std::ceil(NSMaxY(r));
  return NSMakeRect(minX, minY, maxX - minX, maxY - minY);
}
