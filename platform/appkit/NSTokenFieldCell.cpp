/*
 * Converts between comma-separated text and an array of tokens, and draws the array as rounded
 * lozenges. The array lives in the inherited object value, so setting a string splits it and
 * stores the result there, and reading the string joins it again. When the object value is nil or
 * already a string, both reading and drawing fall back to the text field cell. The token style is
 * the one piece of state added here, and it affects drawing only.
 */
#include "platform/appkit/NSTokenFieldCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"

namespace {

constexpr char tokenSeparator = ',';

// Text that is only blanks, tabs or newlines gives an empty string, which the caller drops.
std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

id NSTokenFieldCell::stringValue() {
  id value = sel::objectValue(this);
  // A string has no elements to join, so the inherited cell answers for it and for nil.
  if (!value || rt::isKindOf(value->isa, NSString::classObject()))
    return sel::stringValue.super(this, NSTokenFieldCell::classObject());
  std::string text;
  for (id token : appkit::elementsOf(value)) {
    // The separator goes in only once there is text before it: tokens "ab" and "c" give "ab, c".
    if (!text.empty()) text += std::string(1, tokenSeparator) + " ";
    text += toUTF8(token);
  }
  return autoreleased(NSString::make(text));
}

void NSTokenFieldCell::setStringValue(id string) {
  std::vector<rt::Ref<NSString>> tokens;
  std::string text = toUTF8(string);
  // With "a, b,,c" the pieces are "a", " b", "" and "c", and the tokens stored are a, b and c. The
  // last piece ends at the text's size, so start becomes size + 1 and the loop stops. Empty text
  // makes one pass and stores an empty array.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(tokenSeparator, start);
    if (end == std::string::npos) end = text.size();
    std::string token = trimmed(text.substr(start, end - start));
    if (!token.empty()) tokens.push_back(NSString::make(token));
    start = end + 1;
  }
  sel::setObjectValue(this, appkit::arrayOf(tokens));
}

namespace {

constexpr CGFloat tokenGap = 3;
constexpr CGFloat tokenPadding = 6;
constexpr CGFloat tokenHeight = 16;

NSColor* tokenFill() {
  return sel::colorWithCalibratedRed_green_blue_alpha(NSColor::classObject(), 0.87, 0.91, 1.0, 1);
}
NSColor* tokenBorder() {
  return sel::colorWithCalibratedRed_green_blue_alpha(NSColor::classObject(), 0.6, 0.72, 0.95, 1);
}

}  // namespace

// Lays the tokens out from left to right and stops at the frame's right edge. The default and
// rounded styles look the same here.
void NSTokenFieldCell::drawInteriorWithFrameInView(NSRect frame, id view) {
  id value = sel::objectValue(this);
  if (own_.tokenStyle == NSPlainTextTokenStyle || !value ||
      rt::isKindOf(value->isa, NSString::classObject())) {
    sel::drawInteriorWithFrame_inView.super(this, NSTokenFieldCell::classObject(), frame, view);
    return;
  }
  appkit::TextLook look;
  look.font = appkit::fontOf(this);
  look.color = appkit::textColorOn(false, isEnabled());
  look.alignment = NSCenterTextAlignment;
  look.lineBreak = NSLineBreakByTruncatingTail;
  CGFloat x = frame.origin.x + tokenGap;
  // Leaves a point above and below in a low frame: a height of 22 gives 16, a height of 14 gives
  // 12.
  CGFloat height = std::min(tokenHeight, frame.size.height - 2);
  for (id token : appkit::elementsOf(value)) {
    if (x >= NSMaxX(frame)) break;
    auto* text = rt::dynamicCast<NSString>(token);
    // A token that is not a string is drawn by its description.
    if (!text) text = rt::cast<NSString>(sel::description(token));
    // Text 20.3 wide gives 21 + 12 = 33. A token near the edge is cut to the room left before the
    // closing gap, and its text is then truncated at the tail.
    CGFloat width = std::min(std::ceil(appkit::textSize(text, look.font).width) + 2 * tokenPadding,
                             NSMaxX(frame) - x - tokenGap);
    NSRect lozenge = appkit::centredRect(NSMakeRect(x, frame.origin.y, width, frame.size.height),
                                         {width, height});
    appkit::fillRoundedRect(lozenge, height / 2, tokenFill());
    // The half-point inset keeps the outline within the edge of the fill.
    appkit::strokeRoundedRect(NSInsetRect(lozenge, 0.5, 0.5), height / 2, tokenBorder());
    // Half the padding is inset on each side, so a 33 wide lozenge offers 27 to text measured at
    // 21.
    appkit::drawText(text, NSInsetRect(lozenge, tokenPadding / 2, 0), look);
    x += width + tokenGap;
  }
}

// The cast is unchecked, so other must be a token field cell.
void NSTokenFieldCell::copyStateFrom(const NSCell& other) {
  NSTextFieldCell::copyStateFrom(other);
  own_ = static_cast<const NSTokenFieldCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSTokenFieldCell, NSTextFieldCell) {
  c.method<&NSTokenFieldCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView);
  c.method<&NSTokenFieldCell::stringValue>(sel::stringValue)
      .method<&NSTokenFieldCell::setStringValue>(sel::setStringValue)
      .method<&NSTokenFieldCell::tokenStyle>(sel::tokenStyle)
      .method<&NSTokenFieldCell::setTokenStyle>(sel::setTokenStyle);
}
