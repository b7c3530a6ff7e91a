#include "platform/appkit/NSParagraphStyle.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

namespace {

NSParagraphStyle* defaultParagraphStyle(Class, SEL) {
  static NSParagraphStyle* const style = NSParagraphStyle::make(NSNaturalTextAlignment).leak();
  return style;
}

}  // namespace

rt::Ref<NSParagraphStyle> NSParagraphStyle::make(NSTextAlignment alignment) {
  auto style = rt::adopt(static_cast<NSParagraphStyle*>(rt::createInstance(classObject())));
  style->alignment_ = alignment;
  return style;
}

BOOL NSParagraphStyle::isEqual(id other) const {
  auto* style = rt::dynamicCast<NSParagraphStyle>(other);
  return style && style->alignment_ == alignment_;
}

id NSParagraphStyle::copy() { return rt::retainObject(this); }

DEFERRO_IMPLEMENT(NSParagraphStyle, NSObject) {
  c.method<&NSParagraphStyle::alignment>(sel::alignment)
      .method<&NSParagraphStyle::isEqual>(sel::isEqual)
      .method<&NSParagraphStyle::hash>(sel::hash)
      .method<&NSParagraphStyle::copy>(sel::copy);
  c.classMethod<&defaultParagraphStyle>(sel::defaultParagraphStyle);
}
