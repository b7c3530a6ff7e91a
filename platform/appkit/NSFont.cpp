#include "platform/appkit/NSFont.h"

#include <bit>
#include <functional>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

constexpr const char* systemFontName = ".SystemFont";

NSFont* systemFontOfSize(Class, SEL, CGFloat pointSize) {
  return autoreleased(NSFont::systemFont(pointSize));
}

CGFloat systemFontSize(Class, SEL) { return NSFont::defaultSystemFontSize; }

}  // namespace

rt::Ref<NSFont> NSFont::make(std::string name, CGFloat pointSize) {
  auto font = rt::adopt(static_cast<NSFont*>(rt::createInstance(classObject())));
  font->name_ = std::move(name);
  font->pointSize_ = pointSize;
  return font;
}

rt::Ref<NSFont> NSFont::systemFont(CGFloat pointSize) {
  return make(systemFontName, pointSize > 0 ? pointSize : defaultSystemFontSize);
}

NSString* NSFont::fontName() const { return autoreleased(NSString::make(name_)); }

BOOL NSFont::isEqual(id other) const {
  auto* font = rt::dynamicCast<NSFont>(other);
  return font && font->name_ == name_ && font->pointSize_ == pointSize_;
}

NSUInteger NSFont::hash() const {
  return std::hash<std::string>{}(name_) ^ std::bit_cast<NSUInteger>(pointSize_ + 0.0);
}

NSString* NSFont::description() const {
  return autoreleased(NSString::format("%s %gpt.", name_.c_str(), pointSize_));
}

id NSFont::copy() { return rt::retainObject(this); }

DEFERRO_IMPLEMENT(NSFont, NSObject) {
  c.method<&NSFont::fontName>(sel::fontName)
      .method<&NSFont::pointSize>(sel::pointSize)
      .method<&NSFont::isEqual>(sel::isEqual)
      .method<&NSFont::hash>(sel::hash)
      .method<&NSFont::description>(sel::description)
      .method<&NSFont::copy>(sel::copy);
  c.classMethod<&systemFontOfSize>(sel::systemFontOfSize)
      .classMethod<&systemFontSize>(sel::systemFontSize);
}
