// The platform's drawing functions over rectangles, and the compositing operations that images
// and these functions draw with. Each draws into the current graphics context, or does nothing
// when there is none.
#pragma once

#include "platform/foundation/NSGeometry.h"

using cairo_t = struct _cairo;

enum NSCompositingOperation : NSUInteger {
  NSCompositeClear = 0,
  NSCompositeCopy = 1,
  NSCompositeSourceOver = 2,
  NSCompositeSourceIn = 3,
  NSCompositeSourceOut = 4,
  NSCompositeSourceAtop = 5,
  NSCompositeDestinationOver = 6,
  NSCompositeDestinationIn = 7,
  NSCompositeDestinationOut = 8,
  NSCompositeDestinationAtop = 9,
  NSCompositeXOR = 10,
  NSCompositePlusDarker = 11,
  NSCompositePlusLighter = 13,
};

// Fills with the fill colour, replacing what is there (a clear colour erases), as on the
// platform.
void NSRectFill(NSRect rect);
void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation);
// A frame one unit (or `width`) wide along the inside of the rectangle, in the fill colour.
void NSFrameRect(NSRect rect);
void NSFrameRectWithWidth(NSRect rect, CGFloat width);
// Fills with white.
void NSEraseRect(NSRect rect);

namespace appkit {

// Sets Cairo's operator for a compositing operation.
void setOperation(cairo_t* cairo, NSCompositingOperation operation);

}  // namespace appkit
