/*
 * Draws a titled box from its stored colours and flags: drawRect: fills the outline, lays the
 * title's tab or bar over it, strokes the border and writes the text last. The geometry is worked
 * out anew from the bounds, the border width and the title at every draw, so no cached shape can
 * go stale. Setters store a value and ask for a redisplay. Both initWithFrame: and awakeFromNib go
 * through setDefaults, which has to run before the first draw because it builds the attributes the
 * title is measured and drawn with.
 */
#include "plugin/ui/VTDFRoundedBox.h"

#include <algorithm>
#include <cmath>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGradient.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSMutableParagraphStyle.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/appkit/NSStringDrawing.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Used for the outline and handed on by drawRect: to the title's path, so that the two shapes
// share the same curve in the top corners.
constexpr CGFloat cornerRadius = 4;
// Below this much width to spare beside the title, a tab would be a sliver: a full bar instead.
constexpr CGFloat tabMinimumSpare = 20;
// The gradient runs from its starting colour at the top edge to its ending colour at the bottom.
constexpr CGFloat topToBottom = 270;

constexpr NSUInteger smallControlSize = 1;

// Made on the first call and kept for the life of the process, so both gradient setters convert
// into the same named colour space.
NSString* calibratedRGB() {
  static NSString* const name = NSString::makeImmortal("NSCalibratedRGBColorSpace");
  return name;
}

// Cuts towards zero: 59.5 becomes 59 and -1.5 becomes -1. On the outline's edges this takes off
// the half point that outlineRect adds.
CGFloat whole(CGFloat value) {
  return std::trunc(value);
}

// Folds a missing title, an object that is not a string and an empty string into a null pointer,
// so drawRect: needs one test to leave out both the tab and the text.
NSString* titleText(id title) {
  auto* text = rt::dynamicCast<NSString>(title);
  return text && text->length() > 0 ? text : nullptr;
}

}  // namespace

// A nil from NSBox's initialiser is passed on before any default is set.
id VTDFRoundedBox::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, VTDFRoundedBox::classObject(), frame)) return nil;
  sel::setDefaults(this);
  return this;
}

// May run more than once on the same box; a later run builds a fresh attribute dictionary. The
// order matters: the title colour and font must be set before the dictionary that takes them up.
void VTDFRoundedBox::setDefaults() {
  Class colors = NSColor::classObject();
  borderWidth_ = 2.0f;
  sel::setBorderColor(this, sel::darkGrayColor(colors));
  sel::setTitleColor(this, sel::whiteColor(colors));
  // A darker red for the top edge and, below, a lighter one for the bottom.
  sel::setGradientStartColor(
      this, sel::colorWithCalibratedRed_green_blue_alpha(colors, 0.68, 0.29, 0.27, 1.0));
  sel::setGradientEndColor(
      this, sel::colorWithCalibratedRed_green_blue_alpha(colors, 0.92, 0.44, 0.43, 1.0));
  // Light grey, not seen until the gradient is switched off.
  sel::setBackgroundColor(this, sel::colorWithCalibratedWhite_alpha(colors, 0.9, 1.0));
  Class fonts = NSFont::classObject();
  // The font is kept by NSBox, not in a field here; the attributes below read it back through
  // titleFont.
  sel::setTitleFont(this, sel::boldSystemFontOfSize(
                              fonts, sel::systemFontSizeForControlSize(fonts, smallControlSize)));

  // mutableCopy returns a reference the caller already owns, so it is adopted, not retained a
  // second time. The copy is needed because the default style cannot be changed.
  rt::Ref<NSObject> style =
      rt::adopt(sel::mutableCopy(sel::defaultParagraphStyle(NSParagraphStyle::classObject())));
  sel::setAlignment(style, NSLeftTextAlignment);
  // Goes with the width limit in titleRect: a title too long for the box ends in an ellipsis.
  sel::setLineBreakMode(style, NSLineBreakByTruncatingTail);
  // Taken now: a later change of the box's title font leaves the title as it was.
  titleAttrs_ = NSMutableDictionary::make({{NSFontAttributeName, sel::titleFont(this)},
                                           {NSForegroundColorAttributeName, titleColor_.get()},
                                           {NSParagraphStyleAttributeName, style.get()}});

  // These three setters redisplay without a condition, which covers the colour setters above that
  // may have skipped it.
  sel::setDrawsFullTitleBar(this, NO);
  sel::setSelected(this, NO);
  sel::setDrawsGradientBackground(this, YES);
}

void VTDFRoundedBox::awakeFromNib() {
  sel::setDefaults(this);
}

// Marks the view and returns; AppKit draws later, so the run of setters in setDefaults does not
// paint once per call.
void VTDFRoundedBox::redisplay() {
  sel::setNeedsDisplay(this, YES);
}

// Being selected overrides the border colour without replacing it, so deselecting brings the old
// colour back. The title's tab is filled with the same colour and changes along with the border.
NSColor* VTDFRoundedBox::lineColor() const {
  return selected_ ? sel::alternateSelectedControlColor(NSColor::classObject())
                   : borderColor_.get();
}

NSRect VTDFRoundedBox::outlineRect() const {
  // With bounds of 100 by 60 at the origin and a border of 2, the inset rectangle is 98 by 58 at
  // (1, 1), already whole, and the result has that size at (1.5, 1.5).
  NSRect box = NSIntegralRect(NSInsetRect(bounds(), borderWidth_ / 2, borderWidth_ / 2));
  return NSMakeRect(box.origin.x + 0.5, box.origin.y + 0.5, box.size.width, box.size.height);
}

// Starts in the middle of the bottom edge and runs anticlockwise, y growing upwards. Every arc
// call first draws a straight line to where its arc begins, so the sides need no calls of their
// own.
rt::Ref<NSBezierPath> VTDFRoundedBox::outlinePath() const {
  NSRect rect = outlineRect();
  // Whole-number corners: a two-point line on them covers whole pixels at 1x.
  CGFloat left = whole(rect.origin.x);
  // For the 100 by 60 box the edges come out at 1 and 99 across and at 1 and 59 upwards, so a
  // border of 2 reaches exactly to the bounds.
  CGFloat right = whole(rect.origin.x + rect.size.width);
  CGFloat centerX = whole(rect.origin.x + rect.size.width * 0.5);
  CGFloat bottom = whole(rect.origin.y);
  CGFloat top = whole(rect.origin.y + rect.size.height);
  CGFloat centerY = whole(rect.origin.y + rect.size.height * 0.5);

  rt::Ref<NSBezierPath> path = sel::bezierPath(NSBezierPath::classObject());
  sel::moveToPoint(path, NSMakePoint(centerX, bottom));
  // `at` is the sharp corner to be rounded off; `towards` gives no more than the direction in
  // which the path leaves it.
  auto corner = [&](NSPoint at, NSPoint towards) {
    sel::appendBezierPathWithArcFromPoint_toPoint_radius(path, at, towards, cornerRadius);
  };
  corner(NSMakePoint(right, bottom), NSMakePoint(right, centerY));
  corner(NSMakePoint(right, top), NSMakePoint(centerX, top));
  corner(NSMakePoint(left, top), NSMakePoint(left, centerY));
  corner(NSMakePoint(left, bottom), NSMakePoint(centerX, bottom));
  // The last arc ends near the left end of the bottom edge; closing draws the rest of that edge
  // back to the start.
  sel::closePath(path);
  return path;
}

NSRect VTDFRoundedBox::titleRect() const {
  NSRect box = bounds();
  float pad = borderWidth_ + 4.0f;
  NSSize text = sel::sizeWithAttributes(titleText(title()), titleAttrs_.get());
  // For the 100 by 60 box and a text of 40 by 13, pad is 6 and the result is 42 by 13 at (6, 43),
  // its top 4 points below the box's. The width may not exceed 88, which leaves pad free on both
  // sides.
  return NSMakeRect(
      box.origin.x + pad, box.origin.y + box.size.height - text.height - 2 * borderWidth_,
      std::min<CGFloat>(text.width + borderWidth_, box.size.width - 2 * pad), text.height);
}

void VTDFRoundedBox::drawRect(NSRect) {
  rt::Ref<NSBezierPath> outline = outlinePath();

  if (drawsGradientBackground_) {
    NSGraphicsContext* context = sel::currentContext(NSGraphicsContext::classObject());
    // The clip keeps the gradient inside the rounded corners. Without the save and restore around
    // it, it would also cut off the outer half of the border stroked later.
    sel::saveGraphicsState(context);
    sel::addClip(outline);
    auto gradient = rt::make<NSGradient>(sel::initWithStartingColor_endingColor,
                                         gradientStartColor_.get(), gradientEndColor_.get());
    sel::drawInRect_angle(gradient, sel::bounds(outline), topToBottom);
    sel::restoreGraphicsState(context);
  } else {
    sel::set(backgroundColor_.get());
    sel::fill(outline);
  }

  NSRect textRect = titleRect();
  NSColor* line = lineColor();
  NSString* text = titleText(title());
  if (text) {
    // Filled in the border's own colour and before the stroke, so the tab and the border run
    // together without a seam.
    sel::set(line);
    sel::fill(sel::titlePathWithinRect_cornerRadius_titleRect(
        this, outlineRect(), static_cast<float>(cornerRadius), textRect));
  }
  // The test is needed because AppKit takes a line width of 0 as the thinnest line it can draw,
  // not as no line.
  if (borderWidth_ > 0) {
    sel::setLineWidth(outline, borderWidth_);
    sel::set(line);
    sel::stroke(outline);
  }
  if (text) sel::drawInRect_withAttributes(text, textRect, titleAttrs_.get());
}

NSBezierPath* VTDFRoundedBox::titlePathWithinRect(NSRect rect, float radius, NSRect titleRect) {
  CGFloat left = whole(rect.origin.x);
  CGFloat top = whole(rect.origin.y + rect.size.height);
  // The bar reaches as far below the text as the text's top lies below the box's top.
  CGFloat textTop = titleRect.origin.y + titleRect.size.height;
  // In the same example the top is 59 and the text's top 56, so the bar goes 3 points below the
  // text's origin of 43, down to 40.
  CGFloat barBottom = whole(titleRect.origin.y - (top - textTop));
  CGFloat right = rect.origin.x + rect.size.width;

  NSBezierPath* path = sel::bezierPath(NSBezierPath::classObject());
  sel::moveToPoint(path, NSMakePoint(left, barBottom));
  // An outline 98 wide with a title rectangle of 78 leaves exactly 20 and gets a tab; at 79 it
  // leaves 19 and gets the bar.
  if (rect.size.width - titleRect.size.width < tabMinimumSpare || drawsFullTitleBar_) {
    sel::lineToPoint(path, NSMakePoint(right, barBottom));
    sel::appendBezierPathWithArcFromPoint_toPoint_radius(
        path, NSMakePoint(right, top), NSMakePoint(right + rect.size.width * -0.5, top), radius);
  } else {
    // The text's inset from the outline's left edge, repeated on its right.
    CGFloat tabRight =
        whole(left + titleRect.size.width + 2 * (titleRect.origin.x - rect.origin.x));
    // Only the tab's lower right corner is rounded; the upper right one stays square because it
    // lies on the box's top edge. With the title rectangle 42 wide at x 6, tabRight is 1 + 42 + 2
    // * 4.5 = 52.
    sel::appendBezierPathWithArcFromPoint_toPoint_radius(path, NSMakePoint(tabRight, barBottom),
                                                         NSMakePoint(tabRight, top), radius);
    sel::lineToPoint(path, NSMakePoint(tabRight, top));
  }
  // Both shapes finish alike: this draws the top edge leftwards and rounds the corner, and closing
  // adds the left side.
  sel::appendBezierPathWithArcFromPoint_toPoint_radius(path, NSMakePoint(left, top),
                                                       NSMakePoint(left, barBottom), radius);
  sel::closePath(path);
  return path;
}

// NSBox stores the title, and the drawing code reads it back through title().
void VTDFRoundedBox::setTitle(id title) {
  sel::setTitle.super(this, VTDFRoundedBox::classObject(), title);
  redisplay();
}

// Turning this off does not rule out a bar: a title that leaves too little room beside it still
// gets one.
void VTDFRoundedBox::setDrawsFullTitleBar(BOOL full) {
  drawsFullTitleBar_ = full;
  redisplay();
}

void VTDFRoundedBox::setSelected(BOOL selected) {
  selected_ = selected;
  redisplay();
}

// Both fillings stay stored, and the redisplay here brings up a colour that was set while the
// other filling was in use.
void VTDFRoundedBox::setDrawsGradientBackground(BOOL gradient) {
  drawsGradientBackground_ = gradient;
  redisplay();
}

id VTDFRoundedBox::borderColor() const {
  return borderColor_.get();
}

// The cast stores null for an object that is not an NSColor.
void VTDFRoundedBox::setBorderColor(id color) {
  borderColor_ = rt::dynamicCast<NSColor>(color);
  redisplay();
}

// The colour lives in the field and in the attributes the text is drawn with; changing one alone
// would make the getter and the picture disagree.
void VTDFRoundedBox::setTitleColor(NSColor* color) {
  titleColor_ = color;
  // The first setDefaults comes here before the attributes exist; it builds them afterwards.
  if (titleAttrs_) titleAttrs_->setValueForKey(color, NSForegroundColorAttributeName);
  redisplay();
}

// What is kept is the converted colour, so the getter may return another object than the one
// passed in.
void VTDFRoundedBox::setGradientStartColor(NSColor* color) {
  gradientStartColor_ = sel::colorUsingColorSpaceName(color, calibratedRGB());
  if (drawsGradientBackground_) redisplay();
}

void VTDFRoundedBox::setGradientEndColor(NSColor* color) {
  gradientEndColor_ = sel::colorUsingColorSpaceName(color, calibratedRGB());
  if (drawsGradientBackground_) redisplay();
}

id VTDFRoundedBox::backgroundColor() const {
  return backgroundColor_.get();
}

void VTDFRoundedBox::setBackgroundColor(id color) {
  backgroundColor_ = rt::dynamicCast<NSColor>(color);
  if (!drawsGradientBackground_) redisplay();
}

// Connects the selectors to the functions above, so messages such as setDefaults arrive here. The
// geometry helpers are called directly and are not listed; a titleRect message therefore still
// gets NSBox's own answer.
DEFERRO_IMPLEMENT(VTDFRoundedBox, NSBox) {
  c.method<&VTDFRoundedBox::initWithFrame>(sel::initWithFrame)
      .method<&VTDFRoundedBox::setDefaults>(sel::setDefaults)
      .method<&VTDFRoundedBox::awakeFromNib>(sel::awakeFromNib)
      .method<&VTDFRoundedBox::preservesContentDuringLiveResize>(
          sel::preservesContentDuringLiveResize)
      .method<&VTDFRoundedBox::drawRect>(sel::drawRect)
      .method<&VTDFRoundedBox::titlePathWithinRect>(sel::titlePathWithinRect_cornerRadius_titleRect)
      .method<&VTDFRoundedBox::setTitle>(sel::setTitle)
      .method<&VTDFRoundedBox::drawsFullTitleBar>(sel::drawsFullTitleBar)
      .method<&VTDFRoundedBox::setDrawsFullTitleBar>(sel::setDrawsFullTitleBar)
      .method<&VTDFRoundedBox::selected>(sel::selected)
      .method<&VTDFRoundedBox::setSelected>(sel::setSelected)
      .method<&VTDFRoundedBox::drawsGradientBackground>(sel::drawsGradientBackground)
      .method<&VTDFRoundedBox::setDrawsGradientBackground>(sel::setDrawsGradientBackground)
      .method<&VTDFRoundedBox::borderColor>(sel::borderColor)
      .method<&VTDFRoundedBox::setBorderColor>(sel::setBorderColor)
      .method<&VTDFRoundedBox::titleColor>(sel::titleColor)
      .method<&VTDFRoundedBox::setTitleColor>(sel::setTitleColor)
      .method<&VTDFRoundedBox::gradientStartColor>(sel::gradientStartColor)
      .method<&VTDFRoundedBox::setGradientStartColor>(sel::setGradientStartColor)
      .method<&VTDFRoundedBox::gradientEndColor>(sel::gradientEndColor)
      .method<&VTDFRoundedBox::setGradientEndColor>(sel::setGradientEndColor)
      .method<&VTDFRoundedBox::backgroundColor>(sel::backgroundColor)
      .method<&VTDFRoundedBox::setBackgroundColor>(sel::setBackgroundColor);
  c.field<&VTDFRoundedBox::borderWidth_>("borderWidth")
      .field<&VTDFRoundedBox::borderColor_>("borderColor")
      .field<&VTDFRoundedBox::titleColor_>("titleColor")
      .field<&VTDFRoundedBox::gradientStartColor_>("gradientStartColor")
      .field<&VTDFRoundedBox::gradientEndColor_>("gradientEndColor")
      .field<&VTDFRoundedBox::backgroundColor_>("backgroundColor")
      .field<&VTDFRoundedBox::titleAttrs_>("titleAttrs")
      .field<&VTDFRoundedBox::drawsFullTitleBar_>("drawsFullTitleBar")
      .field<&VTDFRoundedBox::selected_>("selected")
      .field<&VTDFRoundedBox::drawsGradientBackground_>("drawsGradientBackground");
}
