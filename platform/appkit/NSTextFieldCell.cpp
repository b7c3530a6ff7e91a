#include "platform/appkit/NSTextFieldCell.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"

void NSTextFieldCell::setPlaceholderString(id placeholder) {
  own_.placeholderString = appkit::copied(placeholder);
}

NSAttributedString* NSTextFieldCell::attributedStringValue() {
  if (auto* attributed = rt::dynamicCast<NSAttributedString>(sel::objectValue(this)))
    return attributed;
  rt::Ref<NSObject> font(sel::font(this));
  if (!font) font = NSFont::systemFont(NSFont::defaultSystemFontSize);
  rt::Ref<NSColor> color(own_.textColor ? own_.textColor.get()
                                        : sel::controlTextColor(NSColor::classObject()));
  auto style = NSParagraphStyle::make(sel::alignment(this));
  auto attributes = NSDictionary::make({{NSFontAttributeName, font.get()},
                                        {NSForegroundColorAttributeName, color.get()},
                                        {NSParagraphStyleAttributeName, style.get()}});
  return autoreleased(NSAttributedString::make(rt::cast<NSString>(sel::stringValue(this)), attributes));
}

void NSTextFieldCell::setAttributedStringValue(NSAttributedString* text) {
  sel::setObjectValue(this, text);
}

id NSTextFieldCell::stringValue() {
  if (auto* attributed = rt::dynamicCast<NSAttributedString>(sel::objectValue(this)))
    return attributed->string();
  return NSCell::stringValue();
}

void NSTextFieldCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  own_ = static_cast<const NSTextFieldCell&>(other).own_;
}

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
      .method<&NSTextFieldCell::stringValue>(sel::stringValue);
}
