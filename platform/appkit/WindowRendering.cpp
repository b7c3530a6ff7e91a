/*
 * Paints views and whole windows into image surfaces. renderWindow lays out the content, adds the
 * height of the title bar and toolbar, makes a surface of that total size and then paints
 * background, title bar and toolbar, content, sheet shadow and frame, each over the last.
 * Coordinates run upwards from the bottom left: the content sits at the origin and the bars start
 * at the content's height. The fill and title bar helpers draw in the current context, so
 * renderWindow makes its context current before calling them.
 */
#include "platform/appkit/WindowRendering.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGradient.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace appkit {

namespace {

// Lengths are in points, before the surface's scale. toolbarHeight and drawToolbar both build on
// the icon and label sizes and must keep agreeing on them.
constexpr CGFloat iconSize = 32;
constexpr CGFloat labelHeight = 14;
constexpr CGFloat itemPadding = 8;
constexpr CGFloat fixedSpaceWidth = 32;
constexpr CGFloat separatorWidth = 12;
constexpr CGFloat sheetShadowDepth = 4;

NSGraphicsContext::RGBA white(CGFloat level, CGFloat alpha = 1) {
  return {level, level, level, alpha};
}

void fill(NSRect rect, NSGraphicsContext::RGBA color) {
  NSGraphicsContext::current()->setFillColor(color);
  NSRectFillUsingOperation(rect, NSCompositeSourceOver);
}

bool isToolbarVisible(NSWindow* window) {
  NSToolbar* toolbar = window ? window->toolbar() : nullptr;
  return toolbar && toolbar->isVisible();
}

// Settles the default mode in one place, so that the toolbar's height and its drawing go by the
// same mode.
NSUInteger displayModeOf(NSToolbar* toolbar) {
  NSUInteger mode = toolbar->displayMode();
  return mode == NSToolbarDisplayModeDefault ? NSToolbarDisplayModeIconAndLabel : mode;
}

// Puts the view's tree at `origin` in the window's coordinates.
void drawViewAt(NSView* view, NSPoint origin, NSGraphicsContext* context) {
  // Saving and restoring keeps the translation from shifting whatever is drawn next.
  context->saveGraphicsState();
  cairo_translate(context->cairo(), origin.x, origin.y);
  view->drawTree(context);
  context->restoreGraphicsState();
}

void drawTitleBar(NSWindow* window, NSRect bar) {
  // The title bar and the toolbar share one light gradient, as in a unified window.
  auto gradient = rt::make<NSGradient>(sel::initWithStartingColor_endingColor,
                                       NSColor::calibratedWhite(0.93, 1).get(),
                                       NSColor::calibratedWhite(0.84, 1).get());
  // At 270 degrees the gradient runs downwards, from the lighter grey at the top to the darker at
  // the bottom.
  gradient->drawInRectAngle(bar, 270);
  // The close, minimise and zoom buttons.
  const NSGraphicsContext::RGBA buttons[] = {
      {1.0, 0.38, 0.35, 1}, {1.0, 0.75, 0.2, 1}, {0.15, 0.79, 0.25, 1}};
  // The bar may include the toolbar below, so buttons and title are placed from its top edge. The
  // buttons start at 8, 28 and 48 and the last ends at 60, clear of the title's left edge at 70.
  CGFloat top = NSMaxY(bar);
  for (int i = 0; i < 3; ++i) {
    NSGraphicsContext::current()->setFillColor(buttons[i]);
    NSBezierPath::withOvalInRect(NSMakeRect(8 + 20 * i, top - 17, 12, 12))->fill();
  }
  std::string title = toUTF8(window->title());
  auto font = NSFont::systemFont(NSFont::defaultSystemFontSize);
  TextStyle style;
  // The style holds a bare pointer, so `font` must live until the text is drawn.
  style.font = font.get();
  style.color = white(0.3);
  style.alignment = NSCenterTextAlignment;
  style.lineBreakMode = NSLineBreakByTruncatingTail;
  // Leaving 70 on both sides keeps the title centred on the window, not on the space beside the
  // buttons: in a width of 400 it runs from 70 to 330.
  drawText(title, NSMakeRect(70, top - titleBarHeight, bar.size.width - 140, titleBarHeight), style,
           true);
}

// One toolbar entry between the measuring and the drawing pass. The item pointer is borrowed from
// the toolbar's list, and a flexible space keeps width 0 here, since its share is known only after
// all entries are measured.
struct PlacedItem {
  NSToolbarItem* item;
  CGFloat width;
  enum { item_, space, flexible, separator } kind;
};

// Works in two passes: the first measures each entry and counts the flexible spaces, the second
// draws from left to right with the leftover width shared among those spaces.
void drawToolbar(NSToolbar* toolbar, NSRect area, NSGraphicsContext* context) {
  NSUInteger mode = displayModeOf(toolbar);
  bool icons = mode != NSToolbarDisplayModeLabelOnly;
  bool labels = mode != NSToolbarDisplayModeIconOnly;
  auto font = NSFont::systemFont(NSFont::smallSystemFontSize);
  TextStyle labelStyle;
  labelStyle.font = font.get();
  labelStyle.alignment = NSCenterTextAlignment;
  labelStyle.lineBreakMode = NSLineBreakByTruncatingTail;

  std::vector<PlacedItem> placed;
  // Counts one padding at the left edge and one after each entry. Two 32-wide items around a
  // flexible space in an area of 400 use 8 + 40 + 8 + 40 = 96, which leaves 304 for the space.
  CGFloat used = itemPadding;
  int flexibles = 0;
  for (const auto& held : toolbar->itemList()) {
    NSToolbarItem* item = held.get();
    std::string identifier = toUTF8(item->itemIdentifier());
    PlacedItem place{item, 0, PlacedItem::item_};
    if (identifier == toUTF8(NSToolbarFlexibleSpaceItemIdentifier)) {
      place.kind = PlacedItem::flexible;
      ++flexibles;
    } else if (identifier == toUTF8(NSToolbarSpaceItemIdentifier)) {
      place.kind = PlacedItem::space, place.width = fixedSpaceWidth;
    } else if (identifier == toUTF8(NSToolbarSeparatorItemIdentifier)) {
      place.kind = PlacedItem::separator, place.width = separatorWidth;
    } else {
      auto* view = rt::dynamicCast<NSView>(item->view());
      // An item's own view sets the width, else the icon when icons are shown; a longer label then
      // widens it, so a 32 icon over a 50 label takes 50.
      CGFloat content = view ? sel::frame(view).size.width : icons ? iconSize : 0;
      if (labels) content = std::max(content, measureText(toUTF8(item->label()), labelStyle).width);
      place.width = content;
    }
    used += place.width + itemPadding;
    placed.push_back(place);
  }
  // Without flexible spaces nothing is divided, and in an overfull toolbar they shrink to 0 rather
  // than going negative.
  CGFloat flexibleWidth = flexibles ? std::max(0.0, area.size.width - used) / flexibles : 0;

  CGFloat x = area.origin.x + itemPadding;
  CGFloat labelBottom = area.origin.y + 4;
  // With labels the icon row starts 4 + 14 + 2 = 20 above the area's bottom, otherwise 4 above it.
  CGFloat iconBottom = labels ? labelBottom + labelHeight + 2 : area.origin.y + 4;
  for (const PlacedItem& place : placed) {
    CGFloat width = place.kind == PlacedItem::flexible ? flexibleWidth : place.width;
    if (place.kind == PlacedItem::separator) {
      fill(NSMakeRect(x + width / 2, area.origin.y + 6, 1, area.size.height - 12), white(0.6));
    } else if (place.kind == PlacedItem::item_) {
      NSToolbarItem* item = place.item;
      BOOL enabled = item->isEnabled();
      if (auto* view = rt::dynamicCast<NSView>(item->view())) {
        NSSize size = sel::frame(view).size;
        CGFloat bottom =
            icons ? iconBottom + (iconSize - size.height) / 2 : labelBottom + labelHeight + 2;
        drawViewAt(view, {x + (width - size.width) / 2, bottom}, context);
      } else if (auto* image = rt::dynamicCast<NSImage>(item->image()); image && icons) {
        NSRect box = NSMakeRect(x + (width - iconSize) / 2, iconBottom, iconSize, iconSize);
        NSSize size = image->size();
        // Scales by one factor to keep the proportions, and never above 1, so small images are not
        // enlarged. A 64 by 32 image gets 0.5 and is drawn 32 by 16. Taking at least 1 as the
        // divisor avoids dividing by zero for an image without size.
        CGFloat fit = std::min(
            {1.0, iconSize / std::max(size.width, 1.0), iconSize / std::max(size.height, 1.0)});
        NSRect rect =
            NSMakeRect(NSMidX(box) - size.width * fit / 2, NSMidY(box) - size.height * fit / 2,
                       size.width * fit, size.height * fit);
        // A template image is drawn in a grey tint that tells enabled from disabled; any other
        // keeps its colours and is drawn at half strength when disabled.
        if (image->isTemplate())
          image->drawTinted(rect, enabled ? white(1.0 / 3) : white(0.5, 0.6));
        else
          image->drawInRect(rect, NSZeroRect, NSCompositeSourceOver, enabled ? 1 : 0.5);
      }
      if (labels) {
        TextStyle style = labelStyle;
        style.color = enabled ? white(0) : white(0, 0.35);
        // The label may spread over half the padding on either side, 4 points each, so
        // neighbouring labels can touch but not overlap.
        drawText(toUTF8(item->label()),
                 NSMakeRect(x - itemPadding / 2, labelBottom, width + itemPadding, labelHeight),
                 style);
      }
    }
    // Must advance just as `used` was summed above, or the flexible spaces would no longer fill
    // the area exactly.
    x += width + itemPadding;
  }
}

}  // namespace

// Draws the view's tree alone, without window background, bars or frame. For a null view the
// surface comes back with nothing drawn on it.
ImageSurface renderView(NSView* view, double scale) {
  ImageSurface surface(sel::bounds(view).size, scale);
  if (view) view->drawTree(NSGraphicsContext::make(surface).get());
  return surface;
}

// Must match the rows that drawToolbar lays out: icon and label need 4 + 14 + 2 + 32 + 4 = 56,
// icons alone 4 + 32 + 4 = 40. No window, no toolbar or a hidden one gives 0.
CGFloat toolbarHeight(NSWindow* window) {
  if (!isToolbarVisible(window)) return 0;
  switch (displayModeOf(window->toolbar())) {
    case NSToolbarDisplayModeIconOnly:
      return iconSize + 8;
    case NSToolbarDisplayModeLabelOnly:
      return labelHeight + 10;
    default:
      return iconSize + labelHeight + 10;
  }
}

ImageSurface renderWindow(NSWindow* window, double scale) {
  NSView* content = window ? window->contentView() : nullptr;
  if (content) {
    // A window is laid out before it is shown, and takes the size its content needs.
    sel::layoutSubtreeIfNeeded(content);
    NSSize laidOut = sel::frame(content).size;
    // Rendering can therefore resize the window itself. This has to come before the sizes below
    // are read, as the surface is made from them.
    if (laidOut != window->frame().size) window->setContentSize(laidOut);
  }
  NSSize contentSize = content  ? sel::frame(content).size
                       : window ? window->frame().size
                                : NSZeroSize;
  // A sheet hangs from its window's title bar: it has no title bar, no title and no buttons
  // of its own.
  bool sheet = window && window->isSheet();
  bool titled = window && !sheet && (window->styleMask() & NSTitledWindowMask);
  // A sheet adds nothing, even if it has a toolbar, and a null window adds nothing either. An
  // untitled window can still have the toolbar's height here.
  CGFloat chrome = (titled ? titleBarHeight : 0) + (sheet ? 0 : toolbarHeight(window));
  ImageSurface surface(NSMakeSize(contentSize.width, contentSize.height + chrome), scale);
  if (!window) return surface;
  rt::Ref<NSGraphicsContext> context = NSGraphicsContext::make(surface);
  // Stays current until the function returns; fill and the title bar's drawing look the context up
  // rather than being given it.
  CurrentContext current(context.get());
  NSRect whole = NSMakeRect(0, 0, contentSize.width, contentSize.height + chrome);

  fill(whole, sel::windowBackgroundColor(NSColor::classObject())->deviceRGBA());
  if (chrome > 0) {
    NSRect bar = NSMakeRect(0, contentSize.height, contentSize.width, chrome);
    if (titled)
      drawTitleBar(window, bar);
    else
      fill(bar, white(0.88));
    if (isToolbarVisible(window))
      drawToolbar(window->toolbar(),
                  NSMakeRect(0, contentSize.height, contentSize.width, toolbarHeight(window)),
                  context.get());
    // A one-point line on the bars' lowest row, drawn after the toolbar so that it stays visible
    // between the bars and the content.
    fill(NSMakeRect(0, contentSize.height, contentSize.width, 1), white(0.67));
  }
  if (content) drawViewAt(content, NSZeroPoint, context.get());
  if (sheet) {
    // The shadow of the window's title bar and toolbar, which the sheet slides out from under.
    auto shadow = rt::make<NSGradient>(sel::initWithStartingColor_endingColor,
                                       NSColor::calibratedWhite(0, 0.22).get(),
                                       NSColor::calibratedWhite(0, 0).get());
    // Drawn after the content so that it lies over it, fading downwards from the top edge to clear
    // within 4 points.
    shadow->drawInRectAngle(
        NSMakeRect(0, contentSize.height - sheetShadowDepth, contentSize.width, sheetShadowDepth),
        270);
  }
  // The frame: a thin dark line around the whole window.
  context->setStrokeColor(white(0, 0.35));
  // The inset of half a point puts the one-point line wholly inside the surface; on the edge
  // itself, half of it would be cut off.
  auto frame = NSBezierPath::withRect(NSInsetRect(whole, 0.5, 0.5));
  frame->stroke();
  return surface;
}

}  // namespace appkit
