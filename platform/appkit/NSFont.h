// A font by name and size: what text carries as its NSFontAttributeName and what a cell shows
// its text in. The system font is DejaVu Sans, regular or bold, so that text measures and
// draws alike on every machine.
#pragma once

#include <string>

#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSString;
using PangoFontDescription = struct _PangoFontDescription;

struct NSFont : NSObject {
  DEFERRO_OBJECT(NSFont, NSObject);

  // The size that controls show their text in unless given another.
  static constexpr CGFloat defaultSystemFontSize = 13;
  static constexpr CGFloat smallSystemFontSize = 11;
  static constexpr CGFloat labelFontSize = 10;
  // For a control size (NSControlSize): regular 0, small 1, mini 2.
  static CGFloat systemFontSizeForControlSize(NSUInteger controlSize);
  // The family that text is drawn in; what it has no glyph for (emoji) falls back to the colour
  // emoji face. Naming that face here as well would make Pango take it for digits, which are
  // emoji too when followed by a keycap, and draw every number in emoji digits.
  static constexpr const char* families = "DejaVu Sans";

  // The system's font; a size of 0 or less asks for the standard size, as on the platform.
  static rt::Ref<NSFont> systemFont(CGFloat pointSize);
  static rt::Ref<NSFont> boldSystemFont(CGFloat pointSize);

  NSString* fontName() const;
  CGFloat pointSize() const { return pointSize_; }
  BOOL isBold() const { return bold_; }
  // A new description of this font for Pango, which the caller frees
  // (pango_font_description_free); its size is in points, which drawing treats as units.
  PangoFontDescription* newPangoDescription() const;
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  static rt::Ref<NSFont> make(std::string name, CGFloat pointSize, BOOL bold);

  std::string name_;
  CGFloat pointSize_ = 0;
  BOOL bold_ = NO;
};

namespace sel {
inline constexpr rt::Selector<"boldSystemFontOfSize:", NSFont*(CGFloat)> boldSystemFontOfSize;
inline constexpr rt::Selector<"fontName", NSString*()> fontName;
inline constexpr rt::Selector<"isBold", BOOL()> isBold;
inline constexpr rt::Selector<"labelFontSize", CGFloat()> labelFontSize;
inline constexpr rt::Selector<"pointSize", CGFloat()> pointSize;
inline constexpr rt::Selector<"smallSystemFontSize", CGFloat()> smallSystemFontSize;
inline constexpr rt::Selector<"systemFontOfSize:", NSFont*(CGFloat)> systemFontOfSize;
inline constexpr rt::Selector<"systemFontSize", CGFloat()> systemFontSize;
inline constexpr rt::Selector<"systemFontSizeForControlSize:", CGFloat(NSUInteger)>
    systemFontSizeForControlSize;
}  // namespace sel
