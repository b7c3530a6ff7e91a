/*
 * Builds immutable font values and exposes them to Objective-C messaging. The class methods
 * registered at the end forward to the C++ factories, which all go through make, the one place
 * where name, size and weight are set. The name serves identity and description only: Pango is
 * given the fixed family and the bold flag instead.
 */
#include "platform/appkit/NSFont.h"

#include <pango/pango-font.h>

#include <bit>
#include <functional>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

constexpr const char* systemFontName = ".SystemFont";
constexpr const char* boldSystemFontName = ".SystemFont-Bold";

// The factory returns an owning reference; autoreleasing it lets the message's sender use the font
// without having to release it.
NSFont* systemFontOfSize(Class, SEL, CGFloat pointSize) {
  return autoreleased(NSFont::systemFont(pointSize));
}

NSFont* boldSystemFontOfSize(Class, SEL, CGFloat pointSize) {
  return autoreleased(NSFont::boldSystemFont(pointSize));
}

CGFloat systemFontSize(Class, SEL) {
  return NSFont::defaultSystemFontSize;
}
CGFloat smallSystemFontSize(Class, SEL) {
  return NSFont::smallSystemFontSize;
}
CGFloat labelFontSize(Class, SEL) {
  return NSFont::labelFontSize;
}
CGFloat systemFontSizeForControlSize(Class, SEL, NSUInteger size) {
  return NSFont::systemFontSizeForControlSize(size);
}

}  // namespace

rt::Ref<NSFont> NSFont::make(std::string name, CGFloat pointSize, BOOL bold) {
  auto font = rt::adopt(static_cast<NSFont*>(rt::createInstance(classObject())));
  font->name_ = std::move(name);
  font->pointSize_ = pointSize;
  font->bold_ = bold;
  return font;
}

// The comparison is written so that a NaN size also falls to the default, as zero and negative
// sizes do.
rt::Ref<NSFont> NSFont::systemFont(CGFloat pointSize) {
  return make(systemFontName, pointSize > 0 ? pointSize : defaultSystemFontSize, NO);
}

rt::Ref<NSFont> NSFont::boldSystemFont(CGFloat pointSize) {
  return make(boldSystemFontName, pointSize > 0 ? pointSize : defaultSystemFontSize, YES);
}

// Any value other than 1 or 2, unknown ones included, gets the regular size.
CGFloat NSFont::systemFontSizeForControlSize(NSUInteger controlSize) {
  switch (controlSize) {
    case 1:
      return smallSystemFontSize;
    case 2:
      return 9;
    default:
      return defaultSystemFontSize;
  }
}

PangoFontDescription* NSFont::newPangoDescription() const {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, families);
  pango_font_description_set_weight(description, bold_ ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Pango takes whole numbers of 1/PANGO_SCALE point, with PANGO_SCALE 1024. Adding 0.5 rounds to
  // nearest where the cast alone would truncate: 12.3 gives 12595.2, then 12595.
  pango_font_description_set_size(description, static_cast<int>(pointSize_ * PANGO_SCALE + 0.5));
  return description;
}

NSString* NSFont::fontName() const {
  return autoreleased(NSString::make(name_));
}

BOOL NSFont::isEqual(id other) const {
  auto* font = rt::dynamicCast<NSFont>(other);
  return font && font->name_ == name_ && font->pointSize_ == pointSize_ && font->bold_ == bold_;
}

NSUInteger NSFont::hash() const {
  // Adding 0.0 turns -0.0 into +0.0, since the two compare equal in isEqual but differ in bits.
  // Weight is left out, which can only cause collisions.
  return std::hash<std::string>{}(name_) ^ std::bit_cast<NSUInteger>(pointSize_ + 0.0);
}

NSString* NSFont::description() const {
  return autoreleased(NSString::format("%s %gpt.", name_.c_str(), pointSize_));
}

id NSFont::copy() {
  // Sharing the instance is enough because no method changes a font once made; a setter would
  // break this. The caller owns the added retain.
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSFont, NSObject) {
  c.method<&NSFont::fontName>(sel::fontName)
      .method<&NSFont::pointSize>(sel::pointSize)
      .method<&NSFont::isBold>(sel::isBold)
      .method<&NSFont::isEqual>(sel::isEqual)
      .method<&NSFont::hash>(sel::hash)
      .method<&NSFont::description>(sel::description)
      .method<&NSFont::copy>(sel::copy);
  c.classMethod<&systemFontOfSize>(sel::systemFontOfSize)
      .classMethod<&boldSystemFontOfSize>(sel::boldSystemFontOfSize)
      .classMethod<&systemFontSize>(sel::systemFontSize)
      .classMethod<&smallSystemFontSize>(sel::smallSystemFontSize)
      .classMethod<&labelFontSize>(sel::labelFontSize)
      .classMethod<&systemFontSizeForControlSize>(sel::systemFontSizeForControlSize);
}
