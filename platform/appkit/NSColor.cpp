/*
 * Makes colours and answers messages about them: conversion between spaces, comparison, text and
 * use in drawing. Red, green, blue and alpha are stored in the same four fields whatever the
 * space, so drawing and conversion read them without asking which kind of colour it is. The
 * class-side functions either make a fresh autoreleased colour from the given components or hand
 * out a shared one that is built on first use and kept. The registration at the end ties selectors
 * to these functions, and for the table of fixed colours it does so by row number.
 */
#include "platform/appkit/NSColor.h"

#include <bit>
#include <functional>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Shared colours are made once and never freed, as the platform's are.
NSColor* kept(rt::Ref<NSColor> color) {
  return color.leak();
}

// Xor followed by a multiplication that wraps in unsigned arithmetic. The result depends on the
// order of the calls, so hash() must feed its fields in one fixed order.
NSUInteger mixed(NSUInteger hash, NSUInteger value) {
  return (hash ^ value) * 1099511628211ul;
}

}  // namespace

// The leading Class and SEL parameters are what a class method receives. NSColor names this struct
// as a friend so that it can call the private make; inside the unnamed namespace above it would be
// a different type and lose that access.
struct NSColorClassSide {
  static NSColor* calibratedRGB(Class, SEL, CGFloat red, CGFloat green, CGFloat blue,
                                CGFloat alpha) {
    // A new object on each call, and the caller does not own it: it must retain the colour to keep
    // it beyond the autorelease pool.
    return autoreleased(NSColor::calibratedRGB(red, green, blue, alpha));
  }
  static NSColor* calibratedWhite(Class, SEL, CGFloat white, CGFloat alpha) {
    return autoreleased(NSColor::calibratedWhite(white, alpha));
  }
  static NSColor* white(Class, SEL) {
    // The static is initialised once, even when threads race to it, so later calls return the same
    // pointer.
    static NSColor* const color = kept(NSColor::calibratedWhite(1, 1));
    return color;
  }
  static NSColor* black(Class, SEL) {
    static NSColor* const color = kept(NSColor::calibratedWhite(0, 1));
    return color;
  }
  static NSColor* clear(Class, SEL) {
    // Transparent black in the grey space. It is not equal to an RGB colour of 0, 0, 0, 0, because
    // isEqual compares the space too.
    static NSColor* const color = kept(NSColor::calibratedWhite(0, 0));
    return color;
  }
  static NSColor* red(Class, SEL) {
    static NSColor* const color = kept(NSColor::calibratedRGB(1, 0, 0, 1));
    return color;
  }
  // The text colours of the light appearance, the only one there is here: black.
  static NSColor* text(Class, SEL) {
    // The three text colours have the same components and differ only in name, which is enough to
    // make them unequal.
    static NSColor* const color = kept(systemBlack("textColor"));
    return color;
  }
  static NSColor* controlText(Class, SEL) {
    static NSColor* const color = kept(systemBlack("controlTextColor"));
    return color;
  }
  static NSColor* selectedText(Class, SEL) {
    static NSColor* const color = kept(systemBlack("selectedTextColor"));
    return color;
  }

  // The greys are calibrated whites, as on the platform; the others are system colours with
  // the components of the light appearance.
  struct Fixed {
    NSColor::Space space;
    const char* name;
    // A grey row repeats its white three times, as calibratedWhite does, because make stores the
    // components as they come.
    CGFloat red, green, blue, alpha;
  };
  // A row's position is the number used in system<N> at the registration below: row 3 is
  // alternateSelectedControlColor and is registered as system<3>. Inserting or moving a row shifts
  // the colours behind the selectors after it, so add new rows at the end or renumber.
  static constexpr Fixed fixed[] = {
      {NSColor::Space::calibratedWhite, "", 1.0 / 3, 1.0 / 3, 1.0 / 3, 1},  // darkGrayColor
      {NSColor::Space::calibratedWhite, "", 0.5, 0.5, 0.5, 1},              // grayColor
      {NSColor::Space::calibratedWhite, "", 2.0 / 3, 2.0 / 3, 2.0 / 3, 1},  // lightGrayColor
      {NSColor::Space::named, "alternateSelectedControlColor", 0.024, 0.388, 0.863, 1},
      {NSColor::Space::named, "controlColor", 1, 1, 1, 1},
      {NSColor::Space::named, "controlBackgroundColor", 1, 1, 1, 1},
      {NSColor::Space::named, "windowBackgroundColor", 0.925, 0.925, 0.925, 1},
      {NSColor::Space::named, "selectedControlColor", 0.702, 0.843, 1, 1},
      {NSColor::Space::named, "secondarySelectedControlColor", 0.831, 0.831, 0.831, 1},
      {NSColor::Space::named, "textBackgroundColor", 1, 1, 1, 1},
      {NSColor::Space::named, "disabledControlTextColor", 0, 0, 0, 0.25},
      {NSColor::Space::named, "gridColor", 0.8, 0.8, 0.8, 1},
      {NSColor::Space::named, "headerColor", 1, 1, 1, 1},
      {NSColor::Space::named, "controlShadowColor", 0.5, 0.5, 0.5, 1},
      {NSColor::Space::named, "keyboardFocusIndicatorColor", 0.231, 0.6, 0.988, 1},
      {NSColor::Space::named, "selectedTextBackgroundColor", 0.702, 0.843, 1, 1},
  };
  // Each index instantiates a function of its own with its own static, which gives one shared
  // colour per row.
  template <std::size_t index>
  static NSColor* system(Class, SEL) {
    static NSColor* const color =
        kept(NSColor::make(fixed[index].space, fixed[index].red, fixed[index].green,
                           fixed[index].blue, fixed[index].alpha, fixed[index].name));
    return color;
  }

  static rt::Ref<NSColor> systemBlack(const char* name) {
    return NSColor::make(NSColor::Space::named, 0, 0, 0, 1, name);
  }
};

// Components are stored as given, without clamping to 0–1 and without checking that a grey has
// three equal ones; callers see to that.
rt::Ref<NSColor> NSColor::make(Space space, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha,
                               std::string name) {
  auto color = rt::adopt(static_cast<NSColor*>(rt::createInstance(classObject())));
  color->space_ = space;
  color->red_ = red;
  color->green_ = green;
  color->blue_ = blue;
  color->alpha_ = alpha;
  color->name_ = std::move(name);
  return color;
}

rt::Ref<NSColor> NSColor::calibratedRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
  return make(Space::calibratedRGB, red, green, blue, alpha);
}

rt::Ref<NSColor> NSColor::calibratedWhite(CGFloat white, CGFloat alpha) {
  // Repeating the white lets deviceRGBA and the conversion to RGB treat a grey like any other
  // colour.
  return make(Space::calibratedWhite, white, white, white, alpha);
}

NSString* NSColor::colorSpaceName() const {
  switch (space_) {
    case Space::calibratedRGB:
      return "NSCalibratedRGBColorSpace"_ns;
    case Space::calibratedWhite:
      return "NSCalibratedWhiteColorSpace"_ns;
    case Space::named:
      return "NSNamedColorSpace"_ns;
  }
  // Reached only if space_ holds none of the enumerators. With no default case, the compiler can
  // warn when a new space is not handled above.
  return nil;
}

NSColor* NSColor::colorUsingColorSpaceName(NSString* space) const {
  std::string name = toUTF8(space);
  auto* self = const_cast<NSColor*>(this);
  // The colour's own space comes first, so a named colour asked for "NSNamedColorSpace" answers
  // itself and keeps its name. Converted to another space it becomes a plain colour without one.
  if (name == toUTF8(colorSpaceName())) return self;
  if (name == "NSCalibratedRGBColorSpace")
    return autoreleased(calibratedRGB(red_, green_, blue_, alpha_));
  if (name == "NSCalibratedWhiteColorSpace") {
    if (space_ == Space::calibratedWhite) return self;
    // The weights add up to 1, so white stays 1 and pure red becomes 0.299. For
    // selectedControlColor (0.702, 0.843, 1) the grey is about 0.819. Alpha passes through
    // unchanged.
    return autoreleased(calibratedWhite(0.299 * red_ + 0.587 * green_ + 0.114 * blue_, alpha_));
  }
  // Also the answer when a colour given by components is asked for "NSNamedColorSpace", so callers
  // must expect nil.
  return nil;
}

void NSColor::set() const {
  setFill();
  setStroke();
}

void NSColor::setFill() const {
  if (auto* context = NSGraphicsContext::current()) context->setFillColor(deviceRGBA());
}

void NSColor::setStroke() const {
  if (auto* context = NSGraphicsContext::current()) context->setStrokeColor(deviceRGBA());
}

NSString* NSColor::colorNameComponent() const {
  return space_ == Space::named ? autoreleased(NSString::make(name_)) : nil;
}

BOOL NSColor::isEqual(id other) const {
  auto* color = rt::dynamicCast<NSColor>(other);
  // Components are compared exactly, without tolerance. A grey of 0.5 and an RGB colour of 0.5,
  // 0.5, 0.5 draw alike but are not equal, since their spaces differ.
  return color && color->space_ == space_ && color->red_ == red_ && color->green_ == green_ &&
         color->blue_ == blue_ && color->alpha_ == alpha_ && color->name_ == name_;
}

NSUInteger NSColor::hash() const {
  // Takes in the same fields that isEqual compares. A field added to one must be added to the
  // other, or equal colours could hash differently and be lost in sets and dictionaries.
  NSUInteger h = mixed(1469598103934665603ul, static_cast<NSUInteger>(space_));
  // +0.0 and -0.0 are equal components, so they must hash alike.
  for (CGFloat component : {red_, green_, blue_, alpha_})
    h = mixed(h, std::bit_cast<NSUInteger>(component + 0.0));
  return mixed(h, std::hash<std::string>{}(name_));
}

NSString* NSColor::description() const {
  if (space_ == Space::named)
    return autoreleased(NSString::format("NSNamedColorSpace System %s", name_.c_str()));
  // One component stands for all three of a grey. %g keeps six significant digits, so
  // darkGrayColor reads "NSCalibratedWhiteColorSpace 0.333333 1".
  if (space_ == Space::calibratedWhite)
    return autoreleased(NSString::format("NSCalibratedWhiteColorSpace %g %g", red_, alpha_));
  return autoreleased(
      NSString::format("NSCalibratedRGBColorSpace %g %g %g %g", red_, green_, blue_, alpha_));
}

id NSColor::copy() {
  // Nothing changes a colour after make has filled it in, so the same object can serve as its
  // copy. The caller owns the added reference. A setter on NSColor would break this sharing.
  return rt::retainObject(this);
}

// Messages find these methods through their selectors, so a method left out here can be called
// from C++ but not by message.
DEFERRO_IMPLEMENT(NSColor, NSObject) {
  c.method<&NSColor::colorSpaceName>(sel::colorSpaceName)
      .method<&NSColor::redComponent>(sel::redComponent)
      .method<&NSColor::greenComponent>(sel::greenComponent)
      .method<&NSColor::blueComponent>(sel::blueComponent)
      .method<&NSColor::alphaComponent>(sel::alphaComponent)
      .method<&NSColor::colorNameComponent>(sel::colorNameComponent)
      .method<&NSColor::isEqual>(sel::isEqual)
      .method<&NSColor::hash>(sel::hash)
      .method<&NSColor::description>(sel::description)
      .method<&NSColor::copy>(sel::copy)
      .method<&NSColor::colorUsingColorSpaceName>(sel::colorUsingColorSpaceName)
      .method<&NSColor::set>(sel::set)
      .method<&NSColor::setFill>(sel::setFill)
      .method<&NSColor::setStroke>(sel::setStroke);
  c.classMethod<&NSColorClassSide::calibratedRGB>(sel::colorWithCalibratedRed_green_blue_alpha)
      .classMethod<&NSColorClassSide::calibratedWhite>(sel::colorWithCalibratedWhite_alpha)
      .classMethod<&NSColorClassSide::white>(sel::whiteColor)
      .classMethod<&NSColorClassSide::black>(sel::blackColor)
      .classMethod<&NSColorClassSide::clear>(sel::clearColor)
      .classMethod<&NSColorClassSide::red>(sel::redColor)
      .classMethod<&NSColorClassSide::text>(sel::textColor)
      .classMethod<&NSColorClassSide::controlText>(sel::controlTextColor)
      .classMethod<&NSColorClassSide::selectedText>(sel::selectedTextColor)
      .classMethod<&NSColorClassSide::system<0>>(sel::darkGrayColor)
      .classMethod<&NSColorClassSide::system<1>>(sel::grayColor)
      .classMethod<&NSColorClassSide::system<2>>(sel::lightGrayColor)
      .classMethod<&NSColorClassSide::system<3>>(sel::alternateSelectedControlColor)
      .classMethod<&NSColorClassSide::system<4>>(sel::controlColor)
      .classMethod<&NSColorClassSide::system<5>>(sel::controlBackgroundColor)
      .classMethod<&NSColorClassSide::system<6>>(sel::windowBackgroundColor)
      .classMethod<&NSColorClassSide::system<7>>(sel::selectedControlColor)
      .classMethod<&NSColorClassSide::system<8>>(sel::secondarySelectedControlColor)
      .classMethod<&NSColorClassSide::system<9>>(sel::textBackgroundColor)
      .classMethod<&NSColorClassSide::system<10>>(sel::disabledControlTextColor)
      .classMethod<&NSColorClassSide::system<11>>(sel::gridColor)
      .classMethod<&NSColorClassSide::system<12>>(sel::headerColor)
      .classMethod<&NSColorClassSide::system<13>>(sel::controlShadowColor)
      .classMethod<&NSColorClassSide::system<14>>(sel::keyboardFocusIndicatorColor)
      .classMethod<&NSColorClassSide::system<15>>(sel::selectedTextBackgroundColor);
}
