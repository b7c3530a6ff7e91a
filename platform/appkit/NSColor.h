// A colour as AppKit code names it: calibrated RGB or grey components, or one of the system's
// named colours. Nothing is drawn in another appearance, so each named colour stands for fixed
// components, which it answers like any other colour.
#pragma once

#include <string>

#include "platform/appkit/AppKitSelectors.h"  // textColor, which text cells share
#include "platform/appkit/NSGraphicsContext.h"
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

  // The colour in another space: "NSCalibratedRGBColorSpace" (a grey, or a named colour's
  // components, as red, green and blue), "NSCalibratedWhiteColorSpace" (the luminance of an
  // RGB colour), or itself for its own space. Nil for any other space, as on the platform.
  NSColor* colorUsingColorSpaceName(NSString* space) const;
  // What drawing uses: device RGB with straight alpha.
  NSGraphicsContext::RGBA deviceRGBA() const { return {red_, green_, blue_, alpha_}; }
  // The current context's fill and stroke colour (set), or one of them; nothing without one.
  void set() const;
  void setFill() const;
  void setStroke() const;

  // The same colour space, the same components, and for named colours the same name.
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  friend struct NSColorClassSide;
  static rt::Ref<NSColor> make(Space space, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                               std::string name = {});

  Space space_ = Space::calibratedRGB;
  CGFloat red_ = 0;
  CGFloat green_ = 0;
  CGFloat blue_ = 0;
  CGFloat alpha_ = 1;
  std::string name_;
};

namespace sel {
inline constexpr rt::Selector<"alphaComponent", CGFloat()> alphaComponent;
inline constexpr rt::Selector<"alternateSelectedControlColor", NSColor*()>
    alternateSelectedControlColor;
inline constexpr rt::Selector<"blackColor", NSColor*()> blackColor;
inline constexpr rt::Selector<"blueComponent", CGFloat()> blueComponent;
inline constexpr rt::Selector<"clearColor", NSColor*()> clearColor;
inline constexpr rt::Selector<"colorNameComponent", NSString*()> colorNameComponent;
inline constexpr rt::Selector<"colorSpaceName", NSString*()> colorSpaceName;
inline constexpr rt::Selector<"colorUsingColorSpaceName:", NSColor*(NSString*)>
    colorUsingColorSpaceName;
inline constexpr rt::Selector<"colorWithCalibratedRed:green:blue:alpha:",
                              NSColor*(CGFloat, CGFloat, CGFloat, CGFloat)>
    colorWithCalibratedRed_green_blue_alpha;
inline constexpr rt::Selector<"colorWithCalibratedWhite:alpha:", NSColor*(CGFloat, CGFloat)>
    colorWithCalibratedWhite_alpha;
inline constexpr rt::Selector<"controlBackgroundColor", NSColor*()> controlBackgroundColor;
inline constexpr rt::Selector<"controlColor", NSColor*()> controlColor;
inline constexpr rt::Selector<"controlShadowColor", NSColor*()> controlShadowColor;
inline constexpr rt::Selector<"controlTextColor", NSColor*()> controlTextColor;
inline constexpr rt::Selector<"darkGrayColor", NSColor*()> darkGrayColor;
inline constexpr rt::Selector<"disabledControlTextColor", NSColor*()> disabledControlTextColor;
inline constexpr rt::Selector<"grayColor", NSColor*()> grayColor;
inline constexpr rt::Selector<"greenComponent", CGFloat()> greenComponent;
inline constexpr rt::Selector<"gridColor", NSColor*()> gridColor;
inline constexpr rt::Selector<"headerColor", NSColor*()> headerColor;
inline constexpr rt::Selector<"keyboardFocusIndicatorColor", NSColor*()>
    keyboardFocusIndicatorColor;
inline constexpr rt::Selector<"lightGrayColor", NSColor*()> lightGrayColor;
inline constexpr rt::Selector<"redColor", NSColor*()> redColor;
inline constexpr rt::Selector<"redComponent", CGFloat()> redComponent;
inline constexpr rt::Selector<"secondarySelectedControlColor", NSColor*()>
    secondarySelectedControlColor;
inline constexpr rt::Selector<"selectedControlColor", NSColor*()> selectedControlColor;
inline constexpr rt::Selector<"selectedTextBackgroundColor", NSColor*()>
    selectedTextBackgroundColor;
inline constexpr rt::Selector<"selectedTextColor", NSColor*()> selectedTextColor;
inline constexpr rt::Selector<"set", void()> set;
inline constexpr rt::Selector<"setFill", void()> setFill;
inline constexpr rt::Selector<"setStroke", void()> setStroke;
inline constexpr rt::Selector<"textBackgroundColor", NSColor*()> textBackgroundColor;
inline constexpr rt::Selector<"whiteColor", NSColor*()> whiteColor;
inline constexpr rt::Selector<"windowBackgroundColor", NSColor*()> windowBackgroundColor;
}  // namespace sel
