// A paragraph style that code builds up: a copy of another style whose alignment and line
// break mode can be set.
#pragma once

#include "platform/appkit/NSParagraphStyle.h"

struct NSMutableParagraphStyle : NSParagraphStyle {
  DEFERRO_OBJECT(NSMutableParagraphStyle, NSParagraphStyle);

  void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  void setLineBreakMode(NSLineBreakMode mode) { lineBreakMode_ = mode; }
  id copy() const;
};

namespace sel {
inline constexpr rt::Selector<"setLineBreakMode:", void(NSLineBreakMode)> setLineBreakMode;
}  // namespace sel
