/*
 * Fills and frames rectangles in the current graphics context, and maps AppKit's compositing
 * operations to Cairo's operators. The public rectangle functions all come down to fillRect, which
 * takes the colour as an argument and leaves Cairo's state as it found it.
 */
#include "platform/appkit/NSGraphics.h"

#include <cairo.h>

#include <algorithm>

#include "platform/appkit/NSGraphicsContext.h"

namespace {

void fillRect(NSRect rect, NSCompositingOperation operation, NSGraphicsContext::RGBA color) {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (!context || NSIsEmptyRect(rect)) return;
  cairo_t* cairo = context->cairo();
  cairo_save(cairo);
  appkit::setOperation(cairo, operation);
  cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
  cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_fill(cairo);
  cairo_restore(cairo);
}

// Without a context this gives the default opaque black, which never shows because fillRect then
// returns early.
NSGraphicsContext::RGBA fillColor() {
  NSGraphicsContext* context = NSGraphicsContext::current();
  return context ? context->fillColor() : NSGraphicsContext::RGBA{};
}

}  // namespace

// The operator stays set on the Cairo context, so callers bracket this with cairo_save and
// cairo_restore. A value without a case, such as 12, falls back to source-over.
void appkit::setOperation(cairo_t* cairo, NSCompositingOperation operation) {
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  switch (operation) {
    case NSCompositeClear:
      op = CAIRO_OPERATOR_CLEAR;
      break;
    case NSCompositeCopy:
      op = CAIRO_OPERATOR_SOURCE;
      break;
    case NSCompositeSourceOver:
      op = CAIRO_OPERATOR_OVER;
      break;
    case NSCompositeSourceIn:
      op = CAIRO_OPERATOR_IN;
      break;
    case NSCompositeSourceOut:
      op = CAIRO_OPERATOR_OUT;
      break;
    case NSCompositeSourceAtop:
      op = CAIRO_OPERATOR_ATOP;
      break;
    case NSCompositeDestinationOver:
      op = CAIRO_OPERATOR_DEST_OVER;
      break;
    case NSCompositeDestinationIn:
      op = CAIRO_OPERATOR_DEST_IN;
      break;
    case NSCompositeDestinationOut:
      op = CAIRO_OPERATOR_DEST_OUT;
      break;
    case NSCompositeDestinationAtop:
      op = CAIRO_OPERATOR_DEST_ATOP;
      break;
    case NSCompositeXOR:
      op = CAIRO_OPERATOR_XOR;
      break;
    case NSCompositePlusDarker:
      op = CAIRO_OPERATOR_DARKEN;
      break;
    case NSCompositePlusLighter:
      op = CAIRO_OPERATOR_ADD;
      break;
  }
  cairo_set_operator(cairo, op);
}

void NSRectFill(NSRect rect) {
  // Copying replaces the alpha too; with source-over a clear colour would leave the old pixels
  // standing.
  fillRect(rect, NSCompositeCopy, fillColor());
}

void NSRectFillUsingOperation(NSRect rect, NSCompositingOperation operation) {
  fillRect(rect, operation, fillColor());
}

void NSFrameRect(NSRect rect) {
  NSFrameRectWithWidth(rect, 1);
}

void NSFrameRectWithWidth(NSRect rect, CGFloat width) {
  // Each side is held to half the rectangle so that opposite strips never overlap. For a 10 by 4
  // rectangle and a width of 3, w is 3 and h is 2: the horizontal strips fill it all, and the side
  // strips, 4 - 2 * 2 = 0 high, are skipped as empty.
  CGFloat w = std::min(width, rect.size.width / 2), h = std::min(width, rect.size.height / 2);
  NSGraphicsContext::RGBA color = fillColor();
  CGFloat x = rect.origin.x, y = rect.origin.y;
  fillRect(NSMakeRect(x, y, rect.size.width, h), NSCompositeCopy, color);
  fillRect(NSMakeRect(x, NSMaxY(rect) - h, rect.size.width, h), NSCompositeCopy, color);
  // The side strips start and stop inside the horizontal ones, so corners are painted once.
  fillRect(NSMakeRect(x, y + h, w, rect.size.height - 2 * h), NSCompositeCopy, color);
  fillRect(NSMakeRect(NSMaxX(rect) - w, y + h, w, rect.size.height - 2 * h), NSCompositeCopy,
           color);
}

void NSEraseRect(NSRect rect) {
  fillRect(rect, NSCompositeCopy, {1, 1, 1, 1});
}
