// A font by name and size. Nothing is drawn yet, so a font is what text carries as its
// NSFontAttributeName and what a cell shows its text in: a name and a size in points.
#pragma once

#include <string>

#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSString;

struct NSFont : NSObject {
  DEFERRO_OBJECT(NSFont, NSObject);

  // The size that controls show their text in unless given another.
  static constexpr CGFloat defaultSystemFontSize = 13;

  // The system's font; a size of 0 or less asks for the standard size, as on the platform.
  static rt::Ref<NSFont> systemFont(CGFloat pointSize);

  NSString* fontName() const;
  CGFloat pointSize() const { return pointSize_; }
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  static rt::Ref<NSFont> make(std::string name, CGFloat pointSize);

  std::string name_;
  CGFloat pointSize_ = 0;
};

namespace sel {
inline constexpr rt::Selector<"fontName", NSString*()> fontName;
inline constexpr rt::Selector<"pointSize", CGFloat()> pointSize;
inline constexpr rt::Selector<"systemFontOfSize:", NSFont*(CGFloat)> systemFontOfSize;
inline constexpr rt::Selector<"systemFontSize", CGFloat()> systemFontSize;
}  // namespace sel
