/*
 * Builds a titled frame around one content view and paints its background. The initializer sizes
 * the first content view from the margins and passes it to setContentView, which keeps the box's
 * own reference and the subview list in step. Painting leaves early by kind: nothing for a
 * transparent box, a line for a separator, flat colours for a custom box, otherwise a rounded
 * outline. The title is laid out before the border, because its height decides the room the border
 * gets.
 */
#include "platform/appkit/NSBox.h"

#include <algorithm>
#include <cmath>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSBox::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, NSBox::classObject(), frame)) return nil;
  title_ = "Title"_ns;
  // With the default margins of 5, a frame of 100 by 60 gives a content view at (5, 5) of 90 by
  // 50. A frame narrower than both margins together gives a width of 0, not a negative one.
  NSRect inside = NSMakeRect(contentViewMargins_.width, contentViewMargins_.height,
                             std::max(0.0, frame.size.width - 2 * contentViewMargins_.width),
                             std::max(0.0, frame.size.height - 2 * contentViewMargins_.height));
  setContentView(rt::make<NSView>(sel::initWithFrame, inside));
  return this;
}

void NSBox::setTitle(id title) {
  // Null is stored as an empty string, which drawRect treats as having no title, so the border
  // gets the full height.
  title_ = appkit::copied(title ? title : static_cast<id>(""_ns));
}

void NSBox::setContentView(NSView* view) {
  // Keeps the old view alive until replaceSubview has used it, since the assignment below drops
  // the box's own reference. On the call from initWithFrame it is null.
  rt::Ref<NSView> old = contentView_;
  contentView_ = view;
  replaceSubview(old.get(), view);
}

namespace {

constexpr CGFloat borderRadius = 5;
constexpr CGFloat titleIndent = 6;
constexpr CGFloat titleGap = 2;
// A faint shade inside the border and a soft grey for the border, as the light look has them.
constexpr CGFloat fillAlpha = 0.05;
constexpr CGFloat borderAlpha = 0.2;
constexpr CGFloat separatorWhite = 0.8;

}  // namespace

void NSBox::drawRect(NSRect) {
  if (transparent_) return;
  NSRect bounds = sel::bounds(this);
  if (boxType_ == NSBoxSeparator) {
    // The longer side sets the direction, and a square counts as horizontal. Bounds of 200 by 5
    // give a line at y = 2: the middle, 2.5, is rounded down to a whole unit.
    bool across = bounds.size.width >= bounds.size.height;
    NSRect line = across ? NSMakeRect(0, std::floor(NSMidY(bounds)), bounds.size.width, 1)
                         : NSMakeRect(std::floor(NSMidX(bounds)), 0, 1, bounds.size.height);
    sel::setFill(sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), separatorWhite, 1));
    NSRectFill(line);
    return;
  }
  NSRect border = bounds;
  auto* title = rt::cast<NSString>(title_.get());
  bool showsTitle = titlePosition_ != NSNoTitle && title && sel::length(title) > 0;
  if (showsTitle) {
    auto* font = rt::dynamicCast<NSFont>(titleFont_.get());
    if (!font) font = appkit::smallControlFont();
    // In bounds 100 high, a title 13 high starts at y = 87, and the border keeps the lower 100 -
    // 13 - 2 = 85.
    CGFloat height = std::ceil(appkit::textSize(title, font).height);
    appkit::TextLook look;
    look.font = font;
    look.color = sel::controlTextColor(NSColor::classObject());
    look.alignment = NSLeftTextAlignment;
    look.lineBreak = NSLineBreakByTruncatingTail;
    NSRect titleRect =
        NSMakeRect(titleIndent, bounds.size.height - height,
                   std::max<CGFloat>(0, bounds.size.width - 2 * titleIndent), height);
    appkit::drawText(title, titleRect, look);
    border.size.height = std::max<CGFloat>(0, border.size.height - height - titleGap);
  }
  if (boxType_ == NSBoxCustom) {
    // The fill goes first so that the frame, drawn inside the same rectangle, stays visible on top
    // of it.
    if (fillColor_) {
      sel::setFill(fillColor_.get());
      NSRectFill(border);
    }
    if (borderColor_ && borderType_ != NSNoBorder) {
      sel::setFill(borderColor_.get());
      NSFrameRect(border);
    }
    return;
  }
  if (borderType_ == NSNoBorder) return;
  // Half a unit in, a line one unit wide covers whole pixels: an edge at 0 moves to 0.5, and the
  // line spans 0 to 1.
  NSRect outline = NSInsetRect(border, 0.5, 0.5);
  appkit::fillRoundedRect(
      outline, borderRadius,
      sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), 0, fillAlpha));
  appkit::strokeRoundedRect(
      outline, borderRadius,
      sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), 0, borderAlpha));
}

DEFERRO_IMPLEMENT(NSBox, NSView) {
  c.method<&NSBox::initWithFrame>(sel::initWithFrame)
      .method<&NSBox::title>(sel::title)
      .method<&NSBox::setTitle>(sel::setTitle)
      .method<&NSBox::titleFont>(sel::titleFont)
      .method<&NSBox::setTitleFont>(sel::setTitleFont)
      .method<&NSBox::titlePosition>(sel::titlePosition)
      .method<&NSBox::setTitlePosition>(sel::setTitlePosition)
      .method<&NSBox::boxType>(sel::boxType)
      .method<&NSBox::setBoxType>(sel::setBoxType)
      .method<&NSBox::borderType>(sel::borderType)
      .method<&NSBox::setBorderType>(sel::setBorderType)
      .method<&NSBox::isTransparent>(sel::isTransparent)
      .method<&NSBox::setTransparent>(sel::setTransparent)
      .method<&NSBox::contentViewMargins>(sel::contentViewMargins)
      .method<&NSBox::setContentViewMargins>(sel::setContentViewMargins)
      .method<&NSBox::fillColor>(sel::fillColor)
      .method<&NSBox::setFillColor>(sel::setFillColor)
      .method<&NSBox::borderColor>(sel::borderColor)
      .method<&NSBox::setBorderColor>(sel::setBorderColor)
      .method<&NSBox::drawRect>(sel::drawRect)
      .method<&NSBox::contentView>(sel::contentView)
      .method<&NSBox::setContentView>(sel::setContentView);
}
