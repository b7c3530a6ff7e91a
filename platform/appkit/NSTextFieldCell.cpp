/*
 * Draws and measures the text of a field or label. Drawing has two stages: the frame stage paints
 * bezel, background and border, then sends a message for the interior stage, which places the text
 * inside an inset. A value that is an attributed string brings its own look, while any other is
 * read as a string and styled from the cell's font, alignment and colours. Measuring uses the same
 * inset and the same placeholder fallback as drawing, so the two must change together.
 */
#include "platform/appkit/NSTextFieldCell.h"

#include <algorithm>
#include <cmath>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"

void NSTextFieldCell::setPlaceholderString(id placeholder) {
  // A copy keeps the placeholder as it was given, even if the caller later changes a mutable
  // string.
  own_.placeholderString = appkit::copied(placeholder);
}

// An attributed value is returned as it is; otherwise a new autoreleased string is built from the
// string value. The built one carries font, colour and alignment, but neither the line break mode
// nor the grey of a disabled cell.
NSAttributedString* NSTextFieldCell::attributedStringValue() {
  if (auto* attributed = rt::dynamicCast<NSAttributedString>(sel::objectValue(this)))
    return attributed;
  rt::Ref<NSObject> font(sel::font(this));
  // Font and colour each get a default because a dictionary cannot hold nil.
  if (!font) font = NSFont::systemFont(NSFont::defaultSystemFontSize);
  rt::Ref<NSColor> color(own_.textColor ? own_.textColor.get()
                                        : sel::controlTextColor(NSColor::classObject()));
  auto style = NSParagraphStyle::make(sel::alignment(this));
  auto attributes = NSDictionary::make({{NSFontAttributeName, font.get()},
                                        {NSForegroundColorAttributeName, color.get()},
                                        {NSParagraphStyleAttributeName, style.get()}});
  return autoreleased(
      NSAttributedString::make(rt::cast<NSString>(sel::stringValue(this)), attributes));
}

void NSTextFieldCell::setAttributedStringValue(NSAttributedString* text) {
  // There is no separate store for attributed text: it becomes the object value, and the other
  // methods recognise it by its class.
  sel::setObjectValue(this, text);
}

// An attributed value gives its bare characters; anything else is left to the base class.
id NSTextFieldCell::stringValue() {
  if (auto* attributed = rt::dynamicCast<NSAttributedString>(sel::objectValue(this)))
    return attributed->string();
  return NSCell::stringValue();
}

namespace {

constexpr NSSize labelInset{2, 1};
constexpr NSSize bezelInset{4, 3};

}  // namespace

NSSize NSTextFieldCell::textInset() const {
  return isBezeled() || isBordered() ? bezelInset : labelInset;
}

void NSTextFieldCell::drawWithFrameInView(NSRect frame, id view) {
  if (isBezeled()) {
    // The well gets no colour when the background is off or the stored object is not an NSColor. A
    // bezel also takes precedence over a plain border.
    appkit::drawFieldWell(frame, own_.drawsBackground
                                     ? rt::dynamicCast<NSColor>(own_.backgroundColor.get())
                                     : nullptr);
  } else {
    if (own_.drawsBackground && own_.backgroundColor) {
      sel::setFill(own_.backgroundColor.get());
      NSRectFill(frame);
    }
    if (isBordered()) {
      sel::setFill(sel::blackColor(NSColor::classObject()));
      NSFrameRect(frame);
    }
  }
  // Sent as a message so that a subclass's own interior drawing is used. It gets the full frame,
  // since the inset is applied there.
  sel::drawInteriorWithFrame_inView(this, frame, view);
}

void NSTextFieldCell::drawInteriorWithFrameInView(NSRect frame, id view) {
  NSSize inset = textInset();
  NSRect textRect = NSInsetRect(frame, inset.width, inset.height);
  // Attributed text skips everything below: placeholder, disabled colour and line break mode do
  // not affect it.
  if (auto* attributed = rt::dynamicCast<NSAttributedString>(sel::objectValue(this))) {
    appkit::drawText(attributed, textRect);
    return;
  }
  NSString* text = rt::cast<NSString>(sel::stringValue(this));
  bool placeholder = sel::length(text) == 0 && own_.placeholderString;
  if (placeholder) text = rt::cast<NSString>(own_.placeholderString.get());
  // Catches both a missing placeholder and an empty one.
  if (sel::length(text) == 0) return;
  appkit::TextLook look;
  look.font = appkit::fontOf(this);
  look.alignment = sel::alignment(this);
  look.lineBreak = own_.lineBreakMode;
  // The order matters: grey for a placeholder or disabled cell wins over white on a dark
  // background, which wins over the cell's own text colour.
  if (placeholder || !isEnabled())
    look.color = sel::disabledControlTextColor(NSColor::classObject());
  else if (own_.backgroundStyle == NSBackgroundStyleDark)
    look.color = sel::whiteColor(NSColor::classObject());
  else
    look.color =
        own_.textColor ? own_.textColor.get() : sel::controlTextColor(NSColor::classObject());
  // Text sits at the top of a field taller than one line, as on the platform. Wrapped text may
  // use the whole field, but starts at its top too, never in its middle.
  const bool wraps = own_.lineBreakMode == NSLineBreakByWordWrapping ||
                     own_.lineBreakMode == NSLineBreakByCharWrapping;
  if (wraps) {
    appkit::TextStyle style;
    style.font = look.font;
    // A colour that is not an NSColor leaves the style's default in place.
    if (auto* color = rt::dynamicCast<NSColor>(look.color)) style.color = color->deviceRGBA();
    style.alignment = look.alignment;
    style.lineBreakMode = look.lineBreak;
    appkit::drawText(toUTF8(text), textRect, style);
    return;
  }
  // One line, never taller than the space: a text height of 13.6 gives 14 in a 40-high rectangle,
  // but 10 in a 10-high one.
  CGFloat lineHeight =
      std::min(textRect.size.height, std::ceil(appkit::textSize(text, look.font).height));
  appkit::drawText(text, appkit::rowFromTop(textRect, 0, lineHeight, appkit::isFlippedView(view)),
                   look);
}

NSSize NSTextFieldCell::cellSize() {
  NSSize text{0, 0};
  if (auto* attributed = rt::dynamicCast<NSAttributedString>(sel::objectValue(this))) {
    text = appkit::measureText(attributed);
  } else {
    NSString* shown = rt::cast<NSString>(sel::stringValue(this));
    if (sel::length(shown) == 0 && own_.placeholderString)
      shown = rt::cast<NSString>(own_.placeholderString.get());
    // An empty field is still one line high.
    text = appkit::textSize(sel::length(shown) > 0 ? shown : static_cast<NSString*>(" "_ns),
                            appkit::fontOf(this));
    // The space was measured only for its height, so its width is dropped.
    if (sel::length(shown) == 0) text.width = 0;
  }
  NSSize inset = textInset();
  // Rounding up comes before the insets: text of 40.2 by 13.5 needs 49 by 20 with a bezel or
  // border, and 45 by 16 as a label.
  return {std::ceil(text.width) + 2 * inset.width, std::ceil(text.height) + 2 * inset.height};
}

void NSTextFieldCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  // The cast is unchecked, so the other cell must be an NSTextFieldCell too. The state is assigned
  // whole, so a field added to it is copied without a change here.
  own_ = static_cast<const NSTextFieldCell&>(other).own_;
}

// Connects selectors to the methods above. An override that is not listed here would not be found
// by messages such as those this cell sends to itself.
DEFERRO_IMPLEMENT(NSTextFieldCell, NSActionCell) {
  c.method<&NSTextFieldCell::placeholderString>(sel::placeholderString)
      .method<&NSTextFieldCell::setPlaceholderString>(sel::setPlaceholderString)
      .method<&NSTextFieldCell::textColor>(sel::textColor)
      .method<&NSTextFieldCell::setTextColor>(sel::setTextColor)
      .method<&NSTextFieldCell::backgroundColor>(sel::backgroundColor)
      .method<&NSTextFieldCell::setBackgroundColor>(sel::setBackgroundColor)
      .method<&NSTextFieldCell::isSelectable>(sel::isSelectable)
      .method<&NSTextFieldCell::setSelectable>(sel::setSelectable)
      .method<&NSTextFieldCell::drawsBackground>(sel::drawsBackground)
      .method<&NSTextFieldCell::setDrawsBackground>(sel::setDrawsBackground)
      .method<&NSTextFieldCell::attributedStringValue>(sel::attributedStringValue)
      .method<&NSTextFieldCell::setAttributedStringValue>(sel::setAttributedStringValue)
      .method<&NSTextFieldCell::stringValue>(sel::stringValue)
      .method<&NSTextFieldCell::lineBreakMode>(sel::lineBreakMode)
      .method<&NSTextFieldCell::setLineBreakMode>(sel::setLineBreakMode)
      .method<&NSTextFieldCell::backgroundStyle>(sel::backgroundStyle)
      .method<&NSTextFieldCell::setBackgroundStyle>(sel::setBackgroundStyle)
      .method<&NSTextFieldCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSTextFieldCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView)
      .method<&NSTextFieldCell::cellSize>(sel::cellSize);
}
