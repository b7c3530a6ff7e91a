// A colour as AppKit code names it: calibrated RGB or grey components, or one of the system's
// named colours. Nothing is drawn in another appearance, so each named colour stands for fixed
// components, which it answers like any other colour.
#pragma once

#include <string>

#include "platform/appkit/AppKitSelectors.h"  // textColor, which text cells share
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSString;

struct NSColor : NSObject {
  DEFERRO_OBJECT(NSColor, NSObject);

  enum class Space { calibratedRGB, calibratedWhite, named };

  static rt::Ref<NSColor> calibratedRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  static rt::Ref<NSColor> calibratedWhite(CGFloat white, CGFloat alpha);

  Space space() const { return space_; }
  // "NSCalibratedRGBColorSpace", "NSCalibratedWhiteColorSpace" or "NSNamedColorSpace".
  NSString* colorSpaceName() const;
  // A grey answers its white for each of the three.
  CGFloat redComponent() const { return red_; }
  CGFloat greenComponent() const { return green_; }
  CGFloat blueComponent() const { return blue_; }
  CGFloat alphaComponent() const { return alpha_; }
  // The system colour's name ("textColor"); nil for a colour given by components.
  NSString* colorNameComponent() const;

  // The same colour space, the same components, and for named colours the same name.
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  friend struct NSColorClassSide;
  static rt::Ref<NSColor> make(Space space, CGFloat red, CGFloat green, CGFloat blue,
                               CGFloat alpha, std::string name = {});

  Space space_ = Space::calibratedRGB;
  CGFloat red_ = 0;
  CGFloat green_ = 0;
  CGFloat blue_ = 0;
  CGFloat alpha_ = 1;
  std::string name_;
};

namespace sel {
inline constexpr rt::Selector<"alphaComponent", CGFloat()> alphaComponent;
inline constexpr rt::Selector<"blackColor", NSColor*()> blackColor;
inline constexpr rt::Selector<"blueComponent", CGFloat()> blueComponent;
inline constexpr rt::Selector<"clearColor", NSColor*()> clearColor;
inline constexpr rt::Selector<"colorNameComponent", NSString*()> colorNameComponent;
inline constexpr rt::Selector<"colorSpaceName", NSString*()> colorSpaceName;
inline constexpr rt::Selector<"colorWithCalibratedRed:green:blue:alpha:",
                              NSColor*(CGFloat, CGFloat, CGFloat, CGFloat)>
    colorWithCalibratedRed_green_blue_alpha;
inline constexpr rt::Selector<"colorWithCalibratedWhite:alpha:", NSColor*(CGFloat, CGFloat)>
    colorWithCalibratedWhite_alpha;
inline constexpr rt::Selector<"controlTextColor", NSColor*()> controlTextColor;
inline constexpr rt::Selector<"greenComponent", CGFloat()> greenComponent;
inline constexpr rt::Selector<"redColor", NSColor*()> redColor;
inline constexpr rt::Selector<"redComponent", CGFloat()> redComponent;
inline constexpr rt::Selector<"selectedTextColor", NSColor*()> selectedTextColor;
inline constexpr rt::Selector<"whiteColor", NSColor*()> whiteColor;
}  // namespace sel
