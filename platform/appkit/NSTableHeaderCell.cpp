/*
 * Draws the strip above a table column: a gradient from white to a slightly darker grey, a
 * one-point line along the bottom edge and another down the right edge, then the title. The title
 * is the cell's own string value, so a header without text still gets its shading and lines.
 */
#include "platform/appkit/NSTableHeaderCell.h"

#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGradient.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

namespace {

constexpr CGFloat titleInset = 4;
constexpr CGFloat lineWhite = 0.75;

NSColor* white(CGFloat level) {
  return sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), level, 1);
}

}  // namespace

void NSTableHeaderCell::drawWithFrameInView(NSRect frame, id view) {
  auto shade = rt::make<NSGradient>(sel::initWithStartingColor_endingColor, white(1), white(0.93));
  sel::drawInRect_angle(shade.get(), frame, 270.0);
  sel::setFill(white(lineWhite));
  bool flipped = appkit::isFlippedView(view);
  // The offset counts from the top, and the view's flippedness decides which way that runs; in a
  // frame 17 high the line starts 16 down.
  NSRectFill(appkit::rowFromTop(frame, frame.size.height - 1, 1, flipped));
  NSRectFill(NSMakeRect(NSMaxX(frame) - 1, frame.origin.y, 1, frame.size.height));
  auto* title = rt::cast<NSString>(sel::stringValue(this));
  if (sel::length(title) == 0) return;
  appkit::TextLook look;
  look.font = appkit::smallControlFont();
  look.color = sel::controlTextColor(NSColor::classObject());
  look.alignment = sel::alignment(this);
  look.lineBreak = NSLineBreakByTruncatingTail;
  appkit::drawText(title, NSInsetRect(frame, titleInset, 0), look);
}

DEFERRO_IMPLEMENT(NSTableHeaderCell, NSTextFieldCell) {
  c.method<&NSTableHeaderCell::drawWithFrameInView>(sel::drawWithFrame_inView);
}
