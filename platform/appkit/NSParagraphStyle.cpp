/*
 * Makes paragraph styles and converts them between the immutable and the mutable kind. Copying an
 * immutable style only adds a reference, while mutableCopy builds a separate object through the
 * mutable class's setters. The default style is a single shared object.
 */
#include "platform/appkit/NSParagraphStyle.h"

#include "platform/appkit/NSMutableParagraphStyle.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

namespace {

NSParagraphStyle* defaultParagraphStyle(Class, SEL) {
  // Made on the first call and then kept for the life of the process, because leak gives up the
  // reference that would have freed it. Callers get it without a reference of their own.
  static NSParagraphStyle* const style = NSParagraphStyle::make(NSNaturalTextAlignment).leak();
  return style;
}

// T must have both setters, which the immutable style lacks.
template <class T>
rt::Ref<T> styleLike(const NSParagraphStyle& style) {
  auto copy = rt::adopt(static_cast<T*>(rt::createInstance(T::classObject())));
  copy->setAlignment(style.alignment());
  copy->setLineBreakMode(style.lineBreakMode());
  return copy;
}

}  // namespace

rt::Ref<NSParagraphStyle> NSParagraphStyle::make(NSTextAlignment alignment,
                                                 NSLineBreakMode lineBreakMode) {
  auto style = rt::adopt(static_cast<NSParagraphStyle*>(rt::createInstance(classObject())));
  style->alignment_ = alignment;
  style->lineBreakMode_ = lineBreakMode;
  return style;
}

// Compares the same two fields that hash uses, so equal styles have equal hashes. A mutable style
// can equal an immutable one.
BOOL NSParagraphStyle::isEqual(id other) const {
  auto* style = rt::dynamicCast<NSParagraphStyle>(other);
  return style && style->alignment_ == alignment_ && style->lineBreakMode_ == lineBreakMode_;
}

id NSParagraphStyle::copy() {
  // The caller owns the added reference, just as it would own a new object.
  return rt::retainObject(this);
}

id NSParagraphStyle::mutableCopy() const {
  return styleLike<NSMutableParagraphStyle>(*this).leak();
}

DEFERRO_IMPLEMENT(NSParagraphStyle, NSObject) {
  c.method<&NSParagraphStyle::alignment>(sel::alignment)
      .method<&NSParagraphStyle::lineBreakMode>(sel::lineBreakMode)
      .method<&NSParagraphStyle::isEqual>(sel::isEqual)
      .method<&NSParagraphStyle::hash>(sel::hash)
      .method<&NSParagraphStyle::copy>(sel::copy)
      .method<&NSParagraphStyle::mutableCopy>(sel::mutableCopy);
  c.classMethod<&defaultParagraphStyle>(sel::defaultParagraphStyle);
}
