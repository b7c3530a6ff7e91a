// Text measured and drawn with Pango under the platform's names: fonts by control size,
// sizes, where the ink lands in flipped and unflipped coordinates, alignment, truncation with
// an ellipsis, runs of an attributed string, and colour emoji.
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/appkit/ImageSurface.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSMutableAttributedString.h"
#include "platform/appkit/NSMutableParagraphStyle.h"
#include "platform/appkit/NSStringDrawing.h"
#include "platform/appkit/TextDrawing.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Pixels with any ink, in pixel rows and columns counted from the top left.
struct Ink {
  // The edges are inclusive and mean something only once any() is true. They start beyond the
  // reach of a surface, so the first inked pixel replaces them all through min and max; with no
  // ink, left stays at 1 << 30 and right at -1.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, pixels = 0;
  bool any() const { return pixels > 0; }
};

// Columns run from fromX up to but not including toX, and a negative toX stands for the full
// width. The result is in the surface's own columns, not counted from fromX.
Ink inkIn(const appkit::ImageSurface& surface, int fromX = 0, int toX = -1) {
  Ink ink;
  if (toX < 0) toX = surface.pixelWidth();
  for (int y = 0; y < surface.pixelHeight(); ++y)
    for (int x = fromX; x < toX; ++x)
      if (surface.pixel(x, y).alpha > 0) {
        // An alpha above zero is enough to count, so the faint pixels at a glyph's softened edges
        // widen the box too. Tests that compare edges allow for this with tolerances.
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        ++ink.pixels;
      }
  return ink;
}

// Ink pixels in one row.
int inkInRow(const appkit::ImageSurface& surface, int y) {
  int count = 0;
  // The comparison adds 1 for an inked pixel and 0 for a clear one.
  for (int x = 0; x < surface.pixelWidth(); ++x) count += surface.pixel(x, y).alpha > 0;
  return count;
}

// Runs draw with a new surface as the current graphics context and returns the surface for its
// pixels to be read. The size is in points; scale is handed to the surface.
template <class Draw>
appkit::ImageSurface drawn(NSSize size, BOOL flipped, Draw draw, double scale = 1) {
  appkit::ImageSurface surface(size, scale);
  cairo_t* cairo = surface.createCairo();
  // The surface starts with y growing upward. Moving by the height and then negating y maps y to
  // height - y: at height 80, y 20 goes to 60 from the bottom, which is row 20 from the top.
  if (flipped) {
    cairo_translate(cairo, 0, size.height);
    cairo_scale(cairo, 1, -1);
  }
  // The flag must agree with the transform set above. The transform alone would leave text upside
  // down; the flag tells the text drawing to turn its glyphs back.
  auto context = NSGraphicsContext::make(cairo, flipped);
  // Gives up the reference that createCairo returned. The drawing below goes through the context,
  // which has to hold a reference of its own.
  cairo_destroy(cairo);
  // Declared after context, so it is destroyed first and the context outlives its time as the
  // current one.
  appkit::CurrentContext current(context.get());
  draw();
  return surface;
}

// Builds the attribute dictionary most tests here draw with: a font, and a paragraph style that
// carries both alignment and line breaking. The style starts as a mutable copy, since the default
// style itself is not to be changed.
rt::Ref<NSDictionary> attributes(NSFont* font, NSLineBreakMode mode = NSLineBreakByWordWrapping,
                                 NSTextAlignment alignment = NSLeftTextAlignment) {
  auto style = rt::adopt(rt::cast<NSMutableParagraphStyle>(
      sel::mutableCopy(sel::defaultParagraphStyle(NSParagraphStyle::classObject()))));
  sel::setAlignment(style, alignment);
  sel::setLineBreakMode(style, mode);
  return NSDictionary::make(
      {{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, style.get()}});
}

NSFont* systemFont(CGFloat size) {
  return sel::systemFontOfSize(NSFont::classObject(), size);
}

}  // namespace

TEST(Font, SizesFollowTheControlSizeAndBoldIsItsOwnFont) {
  Class font = NSFont::classObject();
  EXPECT_EQ(sel::systemFontSize(font), 13);
  EXPECT_EQ(sel::smallSystemFontSize(font), 11);
  EXPECT_EQ(sel::labelFontSize(font), 10);
  // The argument is a control size, not a point size: 0, 1 and 2 give 13, 11 and 9 points.
  EXPECT_EQ(sel::systemFontSizeForControlSize(font, 0), 13);
  EXPECT_EQ(sel::systemFontSizeForControlSize(font, 1), 11);
  EXPECT_EQ(sel::systemFontSizeForControlSize(font, 2), 9);
  NSFont* bold = sel::boldSystemFontOfSize(font, 11);
  EXPECT_TRUE(sel::isBold(bold));
  EXPECT_FALSE(sel::isBold(systemFont(11)));
  // Equality has to look at the weight as well, since both fonts are 11 points.
  EXPECT_FALSE(sel::isEqual(bold, systemFont(11)));
  // A size of 0 asks for the standard size, so the result has 13 points.
  EXPECT_EQ(sel::pointSize(sel::boldSystemFontOfSize(font, 0)), 13);
}

TEST(ParagraphStyle, AMutableCopyChangesWithoutTouchingTheOriginal) {
  NSParagraphStyle* standard = sel::defaultParagraphStyle(NSParagraphStyle::classObject());
  EXPECT_EQ(sel::lineBreakMode(standard), NSLineBreakByWordWrapping);
  auto style = rt::adopt(rt::cast<NSMutableParagraphStyle>(sel::mutableCopy(standard)));
  sel::setLineBreakMode(style, NSLineBreakByTruncatingTail);
  sel::setAlignment(style, NSLeftTextAlignment);
  // Read again after the copy was changed, to show that the two share no state.
  EXPECT_EQ(sel::lineBreakMode(standard), NSLineBreakByWordWrapping);
  // Copying a mutable style gives the plain, immutable class. Equality goes by the settings, so
  // the copy equals its mutable source although their classes differ.
  auto frozen = rt::adopt(sel::copy(style));
  EXPECT_EQ(sel::class_(frozen), NSParagraphStyle::classObject());
  EXPECT_TRUE(sel::isEqual(frozen, style.get()));
  EXPECT_FALSE(sel::isEqual(frozen, standard));
}

TEST(StringDrawing, SizesGrowWithTheFontAndEmptyTextHasNone) {
  NSSize small = sel::sizeWithAttributes("Deferred"_ns, attributes(systemFont(11)).get());
  NSSize large = sel::sizeWithAttributes("Deferred"_ns, attributes(systemFont(22)).get());
  NSSize bold = sel::sizeWithAttributes(
      "Deferred"_ns, attributes(sel::boldSystemFontOfSize(NSFont::classObject(), 11)).get());
  // Guards the ratios below, which a width and height of zero would also satisfy.
  EXPECT_GT(small.width, 30);
  EXPECT_NEAR(large.width, 2 * small.width, 0.5);
  EXPECT_NEAR(large.height, 2 * small.height, 0.5);
  EXPECT_GT(bold.width, small.width);
  // Empty text has no height either; it does not keep the height of one line.
  EXPECT_EQ(sel::sizeWithAttributes(""_ns, attributes(systemFont(11)).get()), NSZeroSize);
  // Without attributes, the system font at its standard size.
  EXPECT_EQ(sel::sizeWithAttributes("Deferred"_ns, nullptr),
            sel::sizeWithAttributes("Deferred"_ns, attributes(systemFont(13)).get()));
}

TEST(StringDrawing, TextIsUprightFromTheTopOfItsRectangleFlippedOrNot) {
  for (BOOL flipped : {NO, YES}) {
    // The rectangle covers y 20 to 80 of a surface 80 high. Unflipped, its top is y 80, which is
    // row 0; flipped, its top is y 20, which is row 20.
    auto surface = drawn(NSMakeSize(60, 80), flipped, [] {
      sel::drawInRect_withAttributes("T"_ns, NSMakeRect(0, 20, 60, 60),
                                     attributes(systemFont(30)).get());
    });
    Ink ink = inkIn(surface);
    ASSERT_TRUE(ink.any());
    // In a flipped context the rectangle's top is at y 20 from the top, else at the top edge.
    if (flipped) {
      EXPECT_GE(ink.top, 20);
    } else {
      // Text placed at the bottom of the rectangle instead would have its ink near row 60.
      EXPECT_LT(ink.bottom, 40);
    }
    // A T's bar is at its top.
    EXPECT_GT(inkInRow(surface, ink.top + 1), 3 * inkInRow(surface, ink.bottom - 1)) << flipped;
  }
}

TEST(StringDrawing, AtAPointTheTextStandsOnThePointUnlessFlipped) {
  auto surface = drawn(NSMakeSize(100, 60), NO, [] {
    // Only the side is checked: the ink may not fall below the point or start left of it, while
    // its exact distance from the point depends on the font.
    sel::drawAtPoint_withAttributes("Hx"_ns, NSMakePoint(10, 30), attributes(systemFont(13)).get());
  });
  Ink ink = inkIn(surface);
  ASSERT_TRUE(ink.any());
  EXPECT_LE(ink.bottom, 30);  // above y 30 from the bottom, which is row 30
  EXPECT_GE(ink.left, 10);
}

TEST(StringDrawing, AlignmentPlacesTheTextInTheRectangle) {
  for (NSLineBreakMode mode :
       {NSLineBreakByWordWrapping, NSLineBreakByClipping, NSLineBreakByTruncatingTail}) {
    // Draws the same short text in a rectangle as wide as the surface, so at scale 1 the ink's
    // columns can be compared directly with the rectangle's edges, 0 and 200.
    auto inkFor = [&](NSTextAlignment alignment) {
      return inkIn(drawn(NSMakeSize(200, 20), NO, [&] {
        sel::drawInRect_withAttributes("abc"_ns, NSMakeRect(0, 0, 200, 20),
                                       attributes(systemFont(13), mode, alignment).get());
      }));
    };
    Ink left = inkFor(NSLeftTextAlignment), right = inkFor(NSRightTextAlignment),
        centre = inkFor(NSCenterTextAlignment);
    // The few columns of slack here and below leave room for the blank space a glyph has at its
    // sides.
    EXPECT_LT(left.left, 3) << mode;
    EXPECT_GT(right.right, 195) << mode;
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 100, 3) << mode;
  }
}

TEST(StringDrawing, TailTruncationEndsInAnEllipsisAndClippingDoesNot) {
  // Capital Ms reach from the baseline to the cap height; the dots of an ellipsis sit on the
  // baseline only, so the last few points show which of the two ends the line.
  auto lastPoints = [](NSLineBreakMode mode) {
    // Twenty capital Ms at 13 points are far wider than 80 points, so both modes have to cut the
    // line.
    auto surface = drawn(NSMakeSize(80, 20), NO, [&] {
      sel::drawInRect_withAttributes("MMMMMMMMMMMMMMMMMMMM"_ns, NSMakeRect(0, 0, 80, 20),
                                     attributes(systemFont(13), mode).get());
    });
    Ink all = inkIn(surface);
    EXPECT_LE(all.right, 79);
    // The last four inked columns. The end is exclusive, hence the + 1: with right at 78 this
    // reads columns 75 to 78.
    Ink end = inkIn(surface, all.right - 3, all.right + 1);
    return std::pair{all, end};
  };
  auto [truncated, truncatedEnd] = lastPoints(NSLineBreakByTruncatingTail);
  // Dots span only a few rows, while the stems of an M, whole or cut, span more than six.
  EXPECT_LT(truncatedEnd.bottom - truncatedEnd.top, 4);
  auto [clipped, clippedEnd] = lastPoints(NSLineBreakByClipping);
  EXPECT_GT(clippedEnd.bottom - clippedEnd.top, 6);
  EXPECT_EQ(truncated.top, clipped.top);  // one line in both
}

TEST(StringDrawing, WordWrappingBreaksAtTheWidthAndTheRectangleClips) {
  NSSize oneLine =
      sel::sizeWithAttributes("one two three four"_ns, attributes(systemFont(13)).get());
  // Half the width of the single line forces at least one break, and a height above one and a half
  // lines proves there is a second line.
  NSSize wrapped = appkit::measureText(
      "one two three four", appkit::textStyle(attributes(systemFont(13)).get()), oneLine.width / 2);
  EXPECT_GT(wrapped.height, 1.5 * oneLine.height);
  auto surface = drawn(NSMakeSize(200, 60), NO, [&] {
    // The rectangle is one line high and touches the top of the surface, so it covers the rows
    // from 0 to oneLine.height. Ink below that would be the second line escaping the rectangle.
    sel::drawInRect_withAttributes(
        "one two three four"_ns,
        NSMakeRect(0, 60 - oneLine.height, oneLine.width / 2, oneLine.height),
        attributes(systemFont(13)).get());
  });
  EXPECT_LT(inkIn(surface).bottom, oneLine.height);  // the second line is cut off
}

TEST(AttributedStringDrawing, EachRunHasItsOwnColourAndFont) {
  auto text = rt::make<NSMutableAttributedString>(sel::initWithString, "RRRRBBBB"_ns);
  Class color = NSColor::classObject();
  sel::addAttribute_value_range(text, NSForegroundColorAttributeName, sel::redColor(color),
                                NSMakeRange(0, 4));
  sel::addAttribute_value_range(text, NSForegroundColorAttributeName,
                                sel::colorWithCalibratedRed_green_blue_alpha(color, 0, 0, 1, 1),
                                NSMakeRange(4, 4));
  // This range crosses both colour runs. Adding the font must leave each run's colour in place.
  sel::addAttribute_value_range(text, NSFontAttributeName, systemFont(20), NSMakeRange(0, 8));
  NSSize size = sel::size(text);
  EXPECT_GT(size.height, 20);
  auto surface =
      drawn(NSMakeSize(size.width, size.height), NO, [&] { sel::drawAtPoint(text, NSZeroPoint); });
  int red = 0, blue = 0;
  for (int y = 0; y < surface.pixelHeight(); ++y)
    for (int x = 0; x < surface.pixelWidth(); ++x) {
      appkit::RGBA8 p = surface.pixel(x, y);
      // Leaves out the partly covered pixels at glyph edges, so only solid ink is judged by
      // colour.
      if (p.alpha < 200) continue;
      // A colour counts only in its own half: red in the left, blue in the right. Colours swapped
      // between the runs would count nothing.
      red += p.red > 200 && p.blue < 50 && x < surface.pixelWidth() / 2;
      blue += p.blue > 200 && p.red < 50 && x >= surface.pixelWidth() / 2;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

TEST(StringDrawing, EmojiAreDrawnInColour) {
  auto surface = drawn(
      NSMakeSize(40, 40), NO,
      [] {
        // This character lies outside the 16-bit range and takes two UTF-16 units, which must stay
        // together to find the glyph.
        sel::drawInRect_withAttributes(NSString::make(std::u16string(u"\U0001F34E")).get(),
                                       NSMakeRect(0, 0, 40, 40), attributes(systemFont(26)).get());
      },
      2);
  int coloured = 0;
  for (int y = 0; y < surface.pixelHeight(); ++y)
    for (int x = 0; x < surface.pixelWidth(); ++x) {
      appkit::RGBA8 p = surface.pixel(x, y);
      coloured += p.alpha > 200 && p.red > 150 && p.green < 80;
    }
  EXPECT_GT(coloured, 100);  // a red apple, not a black outline
}

TEST(StringDrawing, ATextDrawnAgainLooksAsItDidTheFirstTimeWhateverWasDrawnBetween) {
  // Each way of drawing one text, first while it is new, then again after all the others in
  // the other order: the second picture is the first, and no two ways look alike.
  NSFont* bold = sel::boldSystemFontOfSize(NSFont::classObject(), 13);
  // Each row differs from "plain" in one setting, except "cut", which differs from "wrapped" only
  // in its mode. A layout kept from one row and wrongly reused for another would therefore show as
  // a wrong picture.
  struct Way {
    const char* name;
    // Null leaves the choice of font to drawText.
    NSFont* font;
    NSTextAlignment alignment;
    NSLineBreakMode mode;
    CGFloat width;
    bool centred;
    double scale;
  } ways[] = {
      {"plain", nullptr, NSLeftTextAlignment, NSLineBreakByWordWrapping, 150, false, 1},
      {"larger", systemFont(17), NSLeftTextAlignment, NSLineBreakByWordWrapping, 150, false, 1},
      {"bold", bold, NSLeftTextAlignment, NSLineBreakByWordWrapping, 150, false, 1},
      {"right", nullptr, NSRightTextAlignment, NSLineBreakByWordWrapping, 150, false, 1},
      {"wrapped", nullptr, NSLeftTextAlignment, NSLineBreakByWordWrapping, 60, false, 1},
      {"cut", nullptr, NSLeftTextAlignment, NSLineBreakByTruncatingTail, 60, false, 1},
      {"centred", nullptr, NSLeftTextAlignment, NSLineBreakByWordWrapping, 150, true, 1},
      {"at 2x", nullptr, NSLeftTextAlignment, NSLineBreakByWordWrapping, 150, false, 2},
  };
  auto draw = [](const Way& way) {
    return drawn(
        NSMakeSize(160, 50), NO,
        [&] {
          appkit::TextStyle style;
          style.font = way.font;
          style.alignment = way.alignment;
          style.lineBreakMode = way.mode;
          appkit::drawText("Send it later today", NSMakeRect(2, 2, way.width, 46), style,
                           way.centred);
        },
        way.scale);
  };
  // Exact equality, with no tolerance. Sizes are compared first, which also keeps the loops inside
  // both surfaces.
  auto same = [](const appkit::ImageSurface& a, const appkit::ImageSurface& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
      for (int x = 0; x < a.pixelWidth(); ++x)
        if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
    return true;
  };
  std::vector<appkit::ImageSurface> first;
  // Pictures are stored in the order of ways, so an index means the same row in both. The check
  // below relies on it: 4 is "wrapped" and 0 is "plain", and reordering the rows means changing
  // those numbers.
  for (const Way& way : ways) first.push_back(draw(way));
  EXPECT_GT(inkIn(first[4]).bottom, inkIn(first[0]).bottom + 5);  // wrapped onto a second line
  // Tests i before lowering it, so the unsigned index runs from 7 to 0 without wrapping. "plain"
  // comes last, with fourteen other draws since its first.
  for (std::size_t i = std::size(ways); i-- > 0;) {
    EXPECT_TRUE(same(draw(ways[i]), first[i])) << ways[i].name;
    // Stopping at i compares each pair once, 28 pairs for the eight rows.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(same(first[i], first[j])) << ways[i].name << " and " << ways[j].name;
  }
}
