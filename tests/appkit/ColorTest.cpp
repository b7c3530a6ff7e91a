// Colours: their components and colour spaces, the named colours, and equality as collections
// and attributed text judge it.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/NSColor.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "platform/runtime/Objc.h"

namespace {

// Checks colours through the same selectors that other code sends, with tables of cases run in a
// loop. One helper supplies the class object that the factory selectors are sent to, and another
// gathers a colour's four channels into one value to set beside the expected ones. The equality
// cases build on this by pairing colours that differ in a single respect, so a failure points to
// the part of the comparison that broke.
Class colorClass() {
  return NSColor::classObject();
}

struct Components {
  CGFloat red, green, blue, alpha;
};

// Grey and named colours are asked for red, green and blue too, so they must answer these as well:
// white 0.5 at alpha 0.25 gives 0.5, 0.5, 0.5, 0.25.
Components componentsOf(NSColor* color) {
  return {sel::redComponent(color), sel::greenComponent(color), sel::blueComponent(color),
          sel::alphaComponent(color)};
}

}  // namespace

TEST(Color, EachColourAnswersItsSpaceAndComponents) {
  rt::AutoreleasePool pool;
  // Rows hold bare pointers that own nothing, so the pool above has to outlast the table. A null
  // systemName means the colour must have no name.
  struct {
    const char* name;
    NSColor* color;
    const char* space;
    Components components;
    const char* systemName;
  } cases[] = {
      {"calibrated",
       sel::colorWithCalibratedRed_green_blue_alpha(colorClass(), 0.66, 0.255, 0.235, 1.0),
       "NSCalibratedRGBColorSpace",
       {0.66, 0.255, 0.235, 1.0},
       nullptr},
      {"grey",
       sel::colorWithCalibratedWhite_alpha(colorClass(), 0.5, 0.25),
       "NSCalibratedWhiteColorSpace",
       {0.5, 0.5, 0.5, 0.25},
       nullptr},
      {"white",
       sel::whiteColor(colorClass()),
       "NSCalibratedWhiteColorSpace",
       {1, 1, 1, 1},
       nullptr},
      {"black",
       sel::blackColor(colorClass()),
       "NSCalibratedWhiteColorSpace",
       {0, 0, 0, 1},
       nullptr},
      {"clear",
       sel::clearColor(colorClass()),
       "NSCalibratedWhiteColorSpace",
       {0, 0, 0, 0},
       nullptr},
      {"red", sel::redColor(colorClass()), "NSCalibratedRGBColorSpace", {1, 0, 0, 1}, nullptr},
      {"text", sel::textColor(colorClass()), "NSNamedColorSpace", {0, 0, 0, 1}, "textColor"},
      {"control text",
       sel::controlTextColor(colorClass()),
       "NSNamedColorSpace",
       {0, 0, 0, 1},
       "controlTextColor"},
      {"selected text",
       sel::selectedTextColor(colorClass()),
       "NSNamedColorSpace",
       {0, 0, 0, 1},
       "selectedTextColor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.color);
    EXPECT_EQ(toUTF8(sel::colorSpaceName(c.color)), c.space);
    const Components got = componentsOf(c.color);
    // The match is exact, so components must come back as they were given. Kept in eight bits,
    // 0.66 would return as 168/255, about 0.659, and fail.
    EXPECT_EQ(got.red, c.components.red);
    EXPECT_EQ(got.green, c.components.green);
    EXPECT_EQ(got.blue, c.components.blue);
    EXPECT_EQ(got.alpha, c.components.alpha);
    NSString* systemName = sel::colorNameComponent(c.color);
    // A nil name is turned into "-" on both sides, so a colour that answers an empty name where
    // none is expected still fails.
    EXPECT_EQ(systemName ? toUTF8(systemName) : std::string("-"),
              c.systemName ? c.systemName : "-");
  }
}

// The shared colours are the same object at every ask, so a row that asks for white per redraw
// makes nothing.
TEST(Color, TheSharedColoursAreMadeOnce) {
  // This compares pointers, so two equal but separate objects would fail.
  EXPECT_EQ(sel::whiteColor(colorClass()), sel::whiteColor(colorClass()));
  EXPECT_EQ(sel::textColor(colorClass()), sel::textColor(colorClass()));
}

TEST(Color, ColoursAreEqualInTheSameSpaceWithTheSameComponentsAndName) {
  rt::AutoreleasePool pool;
  auto rgb = [](CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    return sel::colorWithCalibratedRed_green_blue_alpha(colorClass(), r, g, b, a);
  };
  // White as RGB and as grey both read 1, 1, 1, 1 and differ only in space; the two named colours
  // share space and components and differ only in name.
  struct {
    const char* name;
    NSColor* a;
    NSColor* b;
    bool equal;
  } cases[] = {
      {"the same components", rgb(0.66, 0.255, 0.235, 1), rgb(0.66, 0.255, 0.235, 1), true},
      {"another green", rgb(0.66, 0.255, 0.235, 1), rgb(0.66, 0.25, 0.235, 1), false},
      {"another alpha", rgb(0.66, 0.255, 0.235, 1), rgb(0.66, 0.255, 0.235, 0.5), false},
      {"white as RGB and as grey", rgb(1, 1, 1, 1), sel::whiteColor(colorClass()), false},
      {"grey made twice", sel::colorWithCalibratedWhite_alpha(colorClass(), 1, 1),
       sel::whiteColor(colorClass()), true},
      {"black as grey and as text colour", sel::blackColor(colorClass()),
       sel::textColor(colorClass()), false},
      {"two named colours alike", sel::textColor(colorClass()), sel::controlTextColor(colorClass()),
       false},
      {"zero and negative zero", rgb(0, 0, 0, 1), rgb(-0.0, 0, 0, 1), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sel::isEqual(c.a, c.b), c.equal);
    // Asked both ways round, since equality must be symmetric.
    EXPECT_EQ(sel::isEqual(c.b, c.a), c.equal);
    if (c.equal) {
      // Equal colours must hash alike for collections to find them; unequal ones may collide, so
      // they are not checked. Zero and negative zero compare equal but differ in their bits, so a
      // hash of the raw bits would fail here.
      EXPECT_EQ(sel::hash(c.a), sel::hash(c.b));
    }
  }
  // An object of another class must give a plain no.
  EXPECT_FALSE(sel::isEqual(sel::redColor(colorClass()), "red"_ns));
}
