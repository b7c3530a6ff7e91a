// How a paragraph of text is laid out; only its alignment so far, which is what a text field's
// attributed value carries from the field.
#pragma once

#include "platform/appkit/NSCell.h"  // NSTextAlignment
#include "platform/runtime/Objc.h"

enum NSLineBreakMode : NSUInteger {
  NSLineBreakByWordWrapping = 0,
  NSLineBreakByCharWrapping = 1,
  NSLineBreakByClipping = 2,
  NSLineBreakByTruncatingHead = 3,
  NSLineBreakByTruncatingTail = 4,
  NSLineBreakByTruncatingMiddle = 5,
};

struct NSParagraphStyle : NSObject {
  DEFERRO_OBJECT(NSParagraphStyle, NSObject);

  static rt::Ref<NSParagraphStyle> make(NSTextAlignment alignment);

  NSTextAlignment alignment() const { return alignment_; }
  BOOL isEqual(id other) const;
  NSUInteger hash() const { return static_cast<NSUInteger>(alignment_); }
  id copy();

 private:
  NSTextAlignment alignment_ = NSNaturalTextAlignment;
};

namespace sel {
inline constexpr rt::Selector<"lineBreakMode", NSLineBreakMode()> lineBreakMode;
inline constexpr rt::Selector<"setLineBreakMode:", void(NSLineBreakMode)> setLineBreakMode;
inline constexpr rt::Selector<"defaultParagraphStyle", NSParagraphStyle*()> defaultParagraphStyle;
}  // namespace sel
