/*
 * Paints the standard controls with AppKit paths, colours and gradients, straight into whatever
 * graphics context is current. Callers hand in a rectangle and a look. The compound controls
 * settle their geometry first with the centring and segment helpers, then shade a shape, outline
 * it, and put the mark, arrow or text on top, so the order of the calls decides what covers what.
 * Nothing is remembered between calls, though the fill and stroke colours stay set in the context
 * afterwards. Fills and marks share one rule for ink: white goes only on the selection colour.
 */
#include "platform/appkit/ControlDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGradient.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

namespace appkit {

namespace {

// The greys of the light look: a bezel is shaded from white at the top to a light grey at the
// bottom, and outlined a little darker than that.
constexpr CGFloat bezelTopWhite = 1.0;
constexpr CGFloat bezelBottomWhite = 0.94;
constexpr CGFloat bezelBorderWhite = 0.68;
constexpr CGFloat disabledBorderWhite = 0.82;
constexpr CGFloat fieldBorderWhite = 0.7;
constexpr CGFloat markBoxSize = 14;
// The selection colour's lighter top, so an emphasized bezel has the same shading as a plain one.
constexpr CGFloat emphasizedLift = 0.12;
// Used for both the row's bezel and the clip of its selected segments; the two must agree or a
// selected end would not follow the rounded corner.
constexpr CGFloat segmentRadius = 4;
// Fitting allows this much on each side of a label, drawing takes off only half of it, so a label
// given its fitting width has 8 points to spare before it is truncated.
constexpr CGFloat segmentPadding = 8;

NSColor* white(CGFloat level, CGFloat alpha = 1) {
  return sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), level, alpha);
}

void fillPath(NSBezierPath* path, NSColor* color) {
  sel::setFill(color);
  sel::fill(path);
}

// The width belongs to the path while the colour belongs to the context, so a path stroked here
// keeps its new width.
void strokePath(NSBezierPath* path, NSColor* color, CGFloat width) {
  sel::setStroke(color);
  sel::setLineWidth(path, width);
  sel::stroke(path);
}

// Components can be read only from an RGB colour, hence the conversion first. A colour that has no
// RGB form comes back unchanged. Each component stops at 1, so 0.95 lifted by 0.12 gives 1, and
// alpha is kept.
NSColor* lifted(NSColor* color, CGFloat by) {
  NSColor* rgb = sel::colorUsingColorSpaceName(color, "NSCalibratedRGBColorSpace"_ns);
  if (!rgb) return color;
  auto up = [by](CGFloat c) { return std::min<CGFloat>(1, c + by); };
  return sel::colorWithCalibratedRed_green_blue_alpha(
      NSColor::classObject(), up(sel::redComponent(rgb)), up(sel::greenComponent(rgb)),
      up(sel::blueComponent(rgb)), sel::alphaComponent(rgb));
}

void fillShaded(NSBezierPath* path, NSColor* top, NSColor* bottom) {
  auto gradient = rt::make<NSGradient>(sel::initWithStartingColor_endingColor, top, bottom);
  // 270 degrees puts the starting colour at the top edge.
  sel::drawInBezierPath_angle(gradient.get(), path, 270.0);
}

NSColor* markColor(bool enabled) {
  return enabled ? sel::controlTextColor(NSColor::classObject())
                 : sel::disabledControlTextColor(NSColor::classObject());
}

// A mark's box on whole points plus a half, so its one-point outline covers whole pixels.
NSRect markBox(NSRect rect) {
  // In a 20-point square at the origin the 14-point box starts at 10 - 7 = 3, and the inset makes
  // it run from 3.5 to 16.5. The shape that callers get is therefore 13 points wide, and their
  // proportions are taken from that.
  NSRect box = centredRect(rect, {markBoxSize, markBoxSize});
  return NSInsetRect(box, 0.5, 0.5);
}

}  // namespace

void fillRoundedRect(NSRect rect, CGFloat radius, NSColor* color) {
  fillPath(sel::bezierPathWithRoundedRect_xRadius_yRadius(NSBezierPath::classObject(), rect, radius,
                                                          radius),
           color);
}

// The line is centred on the edge of `rect`, so half its width falls outside; a caller that must
// stay within a frame insets it first, as drawBezel does.
void strokeRoundedRect(NSRect rect, CGFloat radius, NSColor* color, CGFloat width) {
  strokePath(sel::bezierPathWithRoundedRect_xRadius_yRadius(NSBezierPath::classObject(), rect,
                                                            radius, radius),
             color, width);
}

void drawBezel(NSRect rect, CGFloat radius, Bezel look) {
  // Half a point in, the one-point outline lies wholly inside `rect` and, when that is on whole
  // points, fills its outermost pixels.
  NSRect outline = NSInsetRect(rect, 0.5, 0.5);
  NSBezierPath* path = sel::bezierPathWithRoundedRect_xRadius_yRadius(NSBezierPath::classObject(),
                                                                      outline, radius, radius);
  if (look == Bezel::emphasized) {
    NSColor* selection = selectionColor();
    // The shading ends in the plain selection colour at the bottom, the same colour as the
    // outline, so the edge shows mainly towards the lighter top.
    fillShaded(path, lifted(selection, emphasizedLift), selection);
    strokePath(path, selection, 1);
    return;
  }
  fillShaded(path, white(bezelTopWhite), white(bezelBottomWhite));
  // Stroked after the fill, which reaches to the middle of the line and would otherwise cover its
  // inner half.
  strokePath(path, white(look == Bezel::disabled ? disabledBorderWhite : bezelBorderWhite), 1);
}

void drawFieldWell(NSRect rect, NSColor* background) {
  sel::setFill(background ? background : sel::textBackgroundColor(NSColor::classObject()));
  // The background covers the whole rectangle, border pixels included, so the border has to come
  // after it.
  NSRectFill(rect);
  strokePath(sel::bezierPathWithRect(NSBezierPath::classObject(), NSInsetRect(rect, 0.5, 0.5)),
             white(fieldBorderWhite), 1);
}

void drawCheckBox(NSRect rect, NSInteger state, bool enabled) {
  NSRect box = markBox(rect);
  bool marked = state != NSOffState;
  // Only a marked box that is enabled takes the selection colour. A disabled one keeps the faded
  // bezel and is told apart by its grey mark alone.
  drawBezel(box, 3,
            marked && enabled ? Bezel::emphasized
            : enabled         ? Bezel::plain
                              : Bezel::disabled);
  NSColor* mark = textColorOn(marked && enabled, enabled);
  NSBezierPath* path = sel::bezierPath(NSBezierPath::classObject());
  CGFloat x = box.origin.x, y = box.origin.y, s = box.size.width;
  if (state == NSMixedState) {
    // The mixed state is a level dash across the middle half: in a 13-point box, from 3.25 to 9.75
    // points.
    sel::moveToPoint(path, NSMakePoint(x + s * 0.25, y + s * 0.5));
    sel::lineToPoint(path, NSMakePoint(x + s * 0.75, y + s * 0.5));
  } else if (state == NSOnState) {
    // The tick runs down from the left to the lowest point, then up to the top right.
    sel::moveToPoint(path, NSMakePoint(x + s * 0.22, y + s * 0.52));
    sel::lineToPoint(path, NSMakePoint(x + s * 0.42, y + s * 0.25));
    sel::lineToPoint(path, NSMakePoint(x + s * 0.78, y + s * 0.78));
  } else {
    // The unmarked box is finished with its bezel; stroking here would be given an empty path.
    return;
  }
  strokePath(path, mark, 2);
}

void drawRadioButton(NSRect rect, NSInteger state, bool enabled) {
  NSRect circle = markBox(rect);
  bool marked = state != NSOffState;
  NSBezierPath* ring = sel::bezierPathWithOvalInRect(NSBezierPath::classObject(), circle);
  // A chosen, enabled button is a flat disc of the selection colour without an outline; the others
  // are shaded and outlined like a plain bezel.
  if (marked && enabled) {
    fillPath(ring, selectionColor());
  } else {
    fillShaded(ring, white(bezelTopWhite), white(bezelBottomWhite));
    strokePath(ring, white(enabled ? bezelBorderWhite : disabledBorderWhite), 1);
  }
  if (state == NSOffState) return;
  NSColor* mark = textColorOn(marked && enabled, enabled);
  if (state == NSMixedState) {
    // For the 13-point circle the bar is 6.5 by 2 points, and centredRect moves its origin to
    // whole points.
    NSRect bar = centredRect(circle, {circle.size.width * 0.5, 2});
    sel::setFill(mark);
    NSRectFill(bar);
    return;
  }
  // The dot: two fifths of the circle across, in its middle.
  CGFloat dot = std::round(circle.size.width * 0.4);
  // Worked out from the midpoints and not by centredRect, whose rounding could push the dot off
  // centre. In a circle from 3.5 to 16.5 the dot is 5 points wide (5.2 rounded) and runs from 7.5
  // to 12.5, leaving 4 points on both sides.
  NSRect centre = NSMakeRect(NSMidX(circle) - dot / 2, NSMidY(circle) - dot / 2, dot, dot);
  fillPath(sel::bezierPathWithOvalInRect(NSBezierPath::classObject(), centre), mark);
}

// `up` means towards greater y, so in a flipped view the caller has to swap it. The height is half
// the width and is split around the centre: at width 6 the ends lie 1.5 points below the centre
// and the tip 1.5 above, and a negative rise turns that over.
void drawChevron(NSPoint centre, CGFloat width, bool up, NSColor* color) {
  CGFloat rise = (up ? 1 : -1) * width / 2;
  NSBezierPath* path = sel::bezierPath(NSBezierPath::classObject());
  sel::moveToPoint(path, NSMakePoint(centre.x - width / 2, centre.y - rise / 2));
  sel::lineToPoint(path, NSMakePoint(centre.x, centre.y + rise / 2));
  sel::lineToPoint(path, NSMakePoint(centre.x + width / 2, centre.y - rise / 2));
  strokePath(path, color, 1.5);
}

void drawStepper(NSRect frame, bool enabled) {
  // The platform's stepper is 13 × 23 points inside its 19 × 27 frame.
  NSRect body = centredRect(
      frame, {std::min<CGFloat>(13, frame.size.width), std::min<CGFloat>(23, frame.size.height)});
  // A frame smaller than the standard body shrinks it instead of letting it spill out.
  drawBezel(body, 4, enabled ? Bezel::plain : Bezel::disabled);
  NSColor* line = white(enabled ? bezelBorderWhite : disabledBorderWhite);
  sel::setFill(line);
  // The dividing line stops a point short of each side to leave the outline whole. In a frame 27
  // points high the body starts at 2, its middle is 13.5, and the line covers exactly 13 to 14.
  NSRectFill(NSMakeRect(body.origin.x + 1, NSMidY(body) - 0.5, body.size.width - 2, 1));
  NSColor* arrow = markColor(enabled);
  // A quarter of the height from the middle is the centre of each half: 5.75 points for a body of
  // 23.
  CGFloat quarter = body.size.height / 4;
  drawChevron(NSMakePoint(NSMidX(body), NSMidY(body) + quarter), 6, true, arrow);
  drawChevron(NSMakePoint(NSMidX(body), NSMidY(body) - quarter), 6, false, arrow);
}

NSFont* smallControlFont() {
  return sel::systemFontOfSize(NSFont::classObject(),
                               sel::smallSystemFontSize(NSFont::classObject()));
}

namespace {

// Without an NSColor in the look, the style keeps the colour that TextStyle starts with.
TextStyle styleOf(const TextLook& look) {
  TextStyle style;
  style.font = look.font;
  if (auto* color = rt::dynamicCast<NSColor>(look.color)) style.color = color->deviceRGBA();
  style.alignment = look.alignment;
  style.lineBreakMode = look.lineBreak;
  return style;
}

}  // namespace

NSSize textSize(NSString* text, NSFont* font) {
  // Nil text takes no room, so callers can measure an absent title without a test of their own.
  if (!text) return {0, 0};
  TextStyle style;
  style.font = font;
  return measureText(toUTF8(text), style);
}

void drawText(NSString* text, NSRect rect, const TextLook& look) {
  // A segment no wider than its padding leaves no width for its label, and then nothing is drawn.
  if (!text || rect.size.width <= 0) return;
  drawText(toUTF8(text), rect, styleOf(look), true);
}

NSColor* selectionColor() {
  return sel::alternateSelectedControlColor(NSColor::classObject());
}

// `emphasized` wins over `enabled`, so callers pass it only for a mark that is both chosen and
// enabled; otherwise a disabled control would get white ink on its grey.
NSColor* textColorOn(bool emphasized, bool enabled) {
  if (emphasized) return sel::whiteColor(NSColor::classObject());
  return markColor(enabled);
}

NSFont* fontOf(NSCell* cell) {
  // A cell whose font is missing or is some other kind of object falls through to the system font.
  if (auto* font = rt::dynamicCast<NSFont>(sel::font(cell))) return font;
  return sel::systemFontOfSize(NSFont::classObject(), sel::systemFontSize(NSFont::classObject()));
}

// Only the origin is rounded and the size stays exact: 14 points in a frame 19 wide start at 2.5,
// rounded to 3. A size larger than the frame hangs over on both sides.
NSRect centredRect(NSRect frame, NSSize size) {
  return NSMakeRect(std::round(NSMidX(frame) - size.width / 2),
                    std::round(NSMidY(frame) - size.height / 2), size.width, size.height);
}

// A row 20 high and 10 from the top of a frame from 0 to 100 starts at y 10 in a flipped view and
// at 100 - 10 - 20 = 70 otherwise.
NSRect rowFromTop(NSRect frame, CGFloat top, CGFloat height, bool flipped) {
  CGFloat y = flipped ? frame.origin.y + top : NSMaxY(frame) - top - height;
  return NSMakeRect(frame.origin.x, y, frame.size.width, height);
}

bool isFlippedView(id view) {
  // No view counts as not flipped.
  return view && sel::isFlipped(view);
}

NSRect imageRect(NSSize size, NSRect frame, NSImageScaling scaling, NSUInteger alignment) {
  // Keeps the divisions below from meeting a zero; the empty result makes drawImage draw nothing.
  if (size.width <= 0 || size.height <= 0) return {};
  if (scaling == NSImageScaleAxesIndependently) return frame;
  // The smaller ratio lets both sides fit. An image of 32 by 16 in a square of 16 gets 0.5 and
  // shows as 16 by 8; scaling down only caps the ratio at 1, so a small image is not enlarged.
  CGFloat fit = std::min(frame.size.width / size.width, frame.size.height / size.height);
  CGFloat scale = scaling == NSImageScaleProportionallyUpOrDown ? fit
                  : scaling == NSImageScaleProportionallyDown   ? std::min<CGFloat>(1, fit)
                                                                : 1;
  NSSize shown{size.width * scale, size.height * scale};
  // NSImageAlignment: centre, top, top left, top right, left, bottom, bottom left, bottom
  // right, right.
  bool left = alignment == 2 || alignment == 4 || alignment == 6;
  bool right = alignment == 3 || alignment == 7 || alignment == 8;
  bool top = alignment == 1 || alignment == 2 || alignment == 3;
  bool bottom = alignment == 5 || alignment == 6 || alignment == 7;
  // An alignment that names no side on an axis is centred on it, as is a value outside the list.
  CGFloat x = left    ? frame.origin.x
              : right ? NSMaxX(frame) - shown.width
                      : NSMidX(frame) - shown.width / 2;
  // Top is the greater y here, so the placement assumes a y axis that points up.
  CGFloat y = bottom ? frame.origin.y
              : top  ? NSMaxY(frame) - shown.height
                     : NSMidY(frame) - shown.height / 2;
  return NSMakeRect(std::round(x), std::round(y), shown.width, shown.height);
}

void drawImage(id image, NSRect rect, NSColor* tint, CGFloat fraction) {
  if (!image || NSIsEmptyRect(rect)) return;
  // A tint alone is not enough: an image that is not a template keeps its own colours and is
  // dimmed by `fraction` below.
  if (tint && sel::isTemplate(image)) {
    rt::cast<NSImage>(image)->drawTinted(rect, rt::cast<NSColor>(tint)->deviceRGBA());
    return;
  }
  // A zero source rectangle stands for the whole image.
  sel::drawInRect_fromRect_operation_fraction(image, rect, NSZeroRect, NSCompositeSourceOver,
                                              fraction);
}

// Frames come back in the order of the segments, each starting where the one before it ends. In a
// row 300 wide, widths of 100, 0 and 0 leave 200 for two, so all three are 100 wide.
std::vector<NSRect> segmentFrames(NSRect frame, const std::vector<SegmentLook>& segments) {
  CGFloat fixed = 0;
  std::size_t shared = 0;
  for (const auto& segment : segments) {
    fixed += segment.width;
    if (segment.width <= 0) ++shared;
  }
  // With no sharing segment there is nothing to divide by. When the fixed widths already exceed
  // the row, the sharers get 0 and the fixed ones run on past its right edge.
  CGFloat share = shared ? std::max<CGFloat>(0, frame.size.width - fixed) / shared : 0;
  std::vector<NSRect> frames;
  CGFloat x = frame.origin.x;
  for (const auto& segment : segments) {
    CGFloat width = segment.width > 0 ? segment.width : share;
    frames.push_back(NSMakeRect(x, frame.origin.y, width, frame.size.height));
    x += width;
  }
  return frames;
}

void drawSegmentRow(NSRect frame, const std::vector<SegmentLook>& segments, NSFont* font) {
  if (segments.empty()) return;
  // One enabled segment is enough for a plain bezel; disabled segments beside it are greyed one by
  // one.
  bool anyEnabled =
      std::any_of(segments.begin(), segments.end(), [](const SegmentLook& s) { return s.enabled; });
  drawBezel(frame, segmentRadius, anyEnabled ? Bezel::plain : Bezel::disabled);
  std::vector<NSRect> frames = segmentFrames(frame, segments);
  // The same path that drawBezel has just outlined.
  NSBezierPath* outline = sel::bezierPathWithRoundedRect_xRadius_yRadius(
      NSBezierPath::classObject(), NSInsetRect(frame, 0.5, 0.5), segmentRadius, segmentRadius);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const SegmentLook& segment = segments[i];
    NSRect place = frames[i];
    if (segment.selected) {
      // Clipped to the bezel, so the first and last segments keep its rounded corners.
      sel::saveGraphicsState(NSGraphicsContext::classObject());
      sel::addClip(outline);
      sel::setFill(segment.enabled ? selectionColor() : white(0.8));
      NSRectFill(place);
      // Clipping can only narrow within a graphics state, so it is undone here; otherwise the
      // dividers and labels that follow would be clipped too.
      sel::restoreGraphicsState(NSGraphicsContext::classObject());
    }
    // Dividers stand only between segments, because the bezel's outline already closes the row.
    if (i + 1 < segments.size()) {
      sel::setFill(white(bezelBorderWhite));
      NSRectFill(NSMakeRect(std::round(NSMaxX(place)) - 0.5, place.origin.y + 1, 1,
                            place.size.height - 2));
    }
    // A selected but disabled segment lies on light grey, so it takes the disabled ink and not
    // white.
    NSColor* ink = textColorOn(segment.selected && segment.enabled, segment.enabled);
    NSRect inside = NSInsetRect(place, segmentPadding / 2, 0);
    // A label goes before an image, and an empty label counts as none; segmentFittingWidth tests
    // in the same order, so the width fits what is drawn.
    if (segment.label && sel::length(segment.label) > 0) {
      TextLook look;
      look.font = font;
      look.color = ink;
      look.alignment = NSCenterTextAlignment;
      look.lineBreak = NSLineBreakByTruncatingTail;
      drawText(segment.label, inside, look);
    } else if (segment.image) {
      // The ink tints a template image, while any other image shows that it is disabled by half
      // opacity.
      drawImage(segment.image,
                imageRect(sel::size(segment.image), inside, NSImageScaleProportionallyDown, 0), ink,
                segment.enabled ? 1 : 0.5);
    }
  }
}

// A fixed width is taken as it is, without padding. Otherwise a label 40.3 points wide needs 41 +
// 16 = 57, and a segment with nothing to show still gets 16.
CGFloat segmentFittingWidth(const SegmentLook& segment, NSFont* font) {
  if (segment.width > 0) return segment.width;
  if (segment.label && sel::length(segment.label) > 0)
    return std::ceil(textSize(segment.label, font).width) + 2 * segmentPadding;
  if (segment.image) return std::ceil(sel::size(segment.image).width) + 2 * segmentPadding;
  return 2 * segmentPadding;
}

}  // namespace appkit
