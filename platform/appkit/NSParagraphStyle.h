// How a paragraph of text is laid out: its alignment, and how a line that does not fit is
// broken or cut (wrapped at words or characters, clipped, or truncated with an ellipsis).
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

  static rt::Ref<NSParagraphStyle> make(NSTextAlignment alignment,
                                        NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping);

  NSTextAlignment alignment() const { return alignment_; }
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  BOOL isEqual(id other) const;
  NSUInteger hash() const { return static_cast<NSUInteger>(alignment_) * 8 + lineBreakMode_; }
  // A style that cannot change is its own copy; a mutable one copies to one that cannot.
  id copy();
  id mutableCopy() const;

 protected:
  NSTextAlignment alignment_ = NSNaturalTextAlignment;
  NSLineBreakMode lineBreakMode_ = NSLineBreakByWordWrapping;
};

namespace sel {
inline constexpr rt::Selector<"defaultParagraphStyle", NSParagraphStyle*()> defaultParagraphStyle;
inline constexpr rt::Selector<"lineBreakMode", NSLineBreakMode()> lineBreakMode;
}  // namespace sel
