/*
 * Adds measuring and drawing to NSString and NSAttributedString through runtime categories. A
 * plain string is turned into UTF-8 and its attributes into a text style, while an attributed
 * string is handed over whole because it carries its own attributes. Measuring and drawing derive
 * the style in the same way, so equal attributes give a size that matches the drawing.
 */
#include "platform/appkit/NSStringDrawing.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// These are free functions, so the receiver and the selector arrive as the first two parameters.
NSSize sizeWithAttributes(id self, SEL, NSDictionary* attributes) {
  return appkit::measureText(toUTF8(self), appkit::textStyle(attributes));
}

void drawInRectWithAttributes(id self, SEL, NSRect rect, NSDictionary* attributes) {
  appkit::drawText(toUTF8(self), rect, appkit::textStyle(attributes));
}

void drawAtPointWithAttributes(id self, SEL, NSPoint point, NSDictionary* attributes) {
  appkit::drawText(toUTF8(self), point, appkit::textStyle(attributes));
}

NSSize attributedSize(id self, SEL) {
  // The cast fits because this function is registered on NSAttributedString alone.
  return appkit::measureText(rt::cast<NSAttributedString>(self));
}

void attributedDrawInRect(id self, SEL, NSRect rect) {
  appkit::drawText(rt::cast<NSAttributedString>(self), rect);
}

void attributedDrawAtPoint(id self, SEL, NSPoint point) {
  appkit::drawText(rt::cast<NSAttributedString>(self), point);
}

}  // namespace

DEFERRO_CATEGORY(NSString, NSStringDrawing) {
  c.method<&sizeWithAttributes>(sel::sizeWithAttributes)
      .method<&drawInRectWithAttributes>(sel::drawInRect_withAttributes)
      .method<&drawAtPointWithAttributes>(sel::drawAtPoint_withAttributes);
}

DEFERRO_CATEGORY(NSAttributedString, NSStringDrawing) {
  c.method<&attributedSize>(sel::size)
      .method<&attributedDrawInRect>(sel::drawInRect)
      .method<&attributedDrawAtPoint>(sel::drawAtPoint);
}
