// The plug-in's rounded box: the outline and title paths it builds, what it draws where (read
// back from its pixels), which changes redraw it, and the look every box starts with, a nib's
// box included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/ImageSurface.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/appkit/NSStringDrawing.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/runtime/NSObject.h"
#include "plugin/ui/VTDFRoundedBox.h"
#include "tests/support/GoldenImage.h"

namespace {

const std::filesystem::path fixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures";

rt::Ref<VTDFRoundedBox> makeBox(CGFloat width, CGFloat height, const char* title) {
  auto box = rt::make<VTDFRoundedBox>(sel::initWithFrame, NSMakeRect(0, 0, width, height));
  sel::setTitle(box, title ? static_cast<id>(NSString::make(title).get()) : nil);
  return box;
}

Class colors() {
  return NSColor::classObject();
}

// The points a path turns at: where each move, line and run of curves ends. An arc may come as
// one curve or as several, so only the end of a run counts.
std::vector<NSPoint> turningPoints(NSBezierPath* path) {
  std::vector<NSPoint> points;
  NSInteger count = sel::elementCount(path);
  for (NSInteger i = 0; i < count; ++i) {
    NSPoint associated[3];
    NSBezierPathElement type = sel::elementAtIndex_associatedPoints(path, i, associated);
    if (type == NSClosePathBezierPathElement) continue;
    bool curve = type == NSCurveToBezierPathElement;
    if (curve && i + 1 < count && sel::elementAtIndex(path, i + 1) == NSCurveToBezierPathElement)
      continue;
    points.push_back(curve ? associated[2] : associated[0]);
  }
  return points;
}

bool closes(NSBezierPath* path) {
  NSInteger count = sel::elementCount(path);
  return count > 0 && sel::elementAtIndex(path, count - 1) == NSClosePathBezierPathElement;
}

std::string describe(const std::vector<NSPoint>& points) {
  std::string text;
  for (NSPoint p : points) text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
  return text;
}

void expectPoints(const std::vector<NSPoint>& actual, const std::vector<NSPoint>& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i)
    same = std::abs(actual[i].x - expected[i].x) < 1e-6 &&
           std::abs(actual[i].y - expected[i].y) < 1e-6;
  EXPECT_TRUE(same) << "actual   " << describe(actual) << "\nexpected " << describe(expected);
}

struct RGB {
  int red, green, blue;
};

RGB rgbOf(NSColor* color) {
  NSGraphicsContext::RGBA c = color->deviceRGBA();
  return {static_cast<int>(std::lround(c.red * 255)), static_cast<int>(std::lround(c.green * 255)),
          static_cast<int>(std::lround(c.blue * 255))};
}

RGB mix(RGB from, RGB to, double t) {
  auto lerp = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return {lerp(from.red, to.red), lerp(from.green, to.green), lerp(from.blue, to.blue)};
}

bool near(appkit::RGBA8 pixel, RGB want, int tolerance = 6) {
  return pixel.alpha == 255 && std::abs(pixel.red - want.red) <= tolerance &&
         std::abs(pixel.green - want.green) <= tolerance &&
         std::abs(pixel.blue - want.blue) <= tolerance;
}

std::string describe(appkit::RGBA8 p) {
  return "rgba(" + std::to_string(p.red) + ", " + std::to_string(p.green) + ", " +
         std::to_string(p.blue) + ", " + std::to_string(p.alpha) + ")";
}

#define EXPECT_PIXEL(surface, x, y, want)                                                    \
  do {                                                                                       \
    appkit::RGBA8 seen = (surface).pixelAtPoint(NSMakePoint((x), (y)));                      \
    EXPECT_TRUE(near(seen, (want))) << "at " << (x) << "," << (y) << ": " << describe(seen); \
  } while (0)

// Pixels inside `rect` (in points, y up) close to `want`.
int countNear(const appkit::ImageSurface& surface, NSRect rect, RGB want, int tolerance = 30) {
  int found = 0;
  for (CGFloat y = rect.origin.y + 0.5; y < rect.origin.y + rect.size.height; y += 1)
    for (CGFloat x = rect.origin.x + 0.5; x < rect.origin.x + rect.size.width; x += 1)
      if (near(surface.pixelAtPoint(NSMakePoint(x, y)), want, tolerance)) ++found;
  return found;
}

const RGB darkGray = rgbOf(sel::darkGrayColor(NSColor::classObject()));
const RGB white = {255, 255, 255};
const RGB yellow = {255, 255, 0};
const RGB gradientTop = {173, 74, 69};       // 0.68, 0.29, 0.27
const RGB gradientBottom = {235, 112, 110};  // 0.92, 0.44, 0.43

// The default gradient at height y of a box whose outline runs from y = 1 to y = top.
RGB gradientAt(CGFloat y, CGFloat top) {
  return mix(gradientTop, gradientBottom, (top - y) / (top - 1));
}

}  // namespace

// The outline sits half a border inside the bounds on whole-number edges, with corners of
// radius 4: each corner's arc meets the sides 4 points from the corner.
TEST(RoundedBox, OutlineRunsHalfABorderInsideTheBoundsWithCornersOfRadiusFour) {
  rt::AutoreleasePool pool;
  struct Case {
    CGFloat width, height, borderWidth;
    std::vector<NSPoint> points;
  };
  const Case cases[] = {
      {200,
       100,
       2,
       {{100, 1}, {195, 1}, {199, 5}, {199, 95}, {195, 99}, {5, 99}, {1, 95}, {1, 5}, {5, 1}}},
      // Odd sizes: the centre and the far edges are truncated.
      {101,
       51,
       2,
       {{51, 1}, {96, 1}, {100, 5}, {100, 46}, {96, 50}, {5, 50}, {1, 46}, {1, 5}, {5, 1}}},
      // A wider border: inset 2.5, widened to whole edges at 2.
      {200,
       100,
       5,
       {{100, 2}, {194, 2}, {198, 6}, {198, 94}, {194, 98}, {6, 98}, {2, 94}, {2, 6}, {6, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " border " +
                 std::to_string(c.borderWidth));
    auto box = makeBox(c.width, c.height, "");
    sel::setValue_forKey(box, NSNumber::make(c.borderWidth).get(), "borderWidth"_ns);
    rt::Ref<NSBezierPath> outline = box->outlinePath();
    expectPoints(turningPoints(outline), c.points);
    EXPECT_TRUE(closes(outline));
  }
}

// The title bar: a tab as wide as the title rectangle plus its inset on both sides, square at
// the box's top on its right, or a full bar when less than 20 points would be left or when
// asked for. Its bottom lies as far below the text as the text's top lies below the box's top.
TEST(RoundedBox, TitlePathIsATabOrAFullBar) {
  rt::AutoreleasePool pool;
  const NSRect outline = NSMakeRect(1.5, 1.5, 198, 98);
  struct Case {
    const char* name;
    NSRect title;
    BOOL fullBarAsked;
    std::vector<NSPoint> points;
  };
  const std::vector<NSPoint> fullBar = {{1, 80},     {199.5, 80}, {199.5, 95},
                                        {195.5, 99}, {5, 99},     {1, 95}};
  const Case cases[] = {
      {"short title",
       NSMakeRect(6, 83, 47, 13),
       NO,
       {{1, 80}, {53, 80}, {57, 84}, {57, 99}, {5, 99}, {1, 95}}},
      {"short title, full bar asked", NSMakeRect(6, 83, 47, 13), YES, fullBar},
      {"exactly 20 points to spare",
       NSMakeRect(6, 83, 178, 13),
       NO,
       {{1, 80}, {184, 80}, {188, 84}, {188, 99}, {5, 99}, {1, 95}}},
      {"less than 20 points to spare", NSMakeRect(6, 83, 178.5, 13), NO, fullBar},
      {"a fractional title rectangle",
       NSMakeRect(6.25, 82.6, 40.3, 13.2),
       NO,
       {{1, 79}, {46, 79}, {50, 83}, {50, 99}, {5, 99}, {1, 95}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = makeBox(200, 100, "");
    sel::setDrawsFullTitleBar(box, c.fullBarAsked);
    NSBezierPath* path =
        sel::titlePathWithinRect_cornerRadius_titleRect(box, outline, 4.0f, c.title);
    expectPoints(turningPoints(path), c.points);
    EXPECT_TRUE(closes(path));
  }
}

// The title rectangle starts a border and four points in, sits two borders below the top, and
// is the text's width plus a border, but never wider than the bounds less twice that inset.
TEST(RoundedBox, TitleRectangleFollowsTheMeasuredTitle) {
  rt::AutoreleasePool pool;
  auto box = makeBox(200, 100, "General");
  id attributes = sel::valueForKey(box, "titleAttrs"_ns);
  NSSize text = sel::sizeWithAttributes("General"_ns, attributes);
  ASSERT_GT(text.width, 20);
  ASSERT_GT(text.height, 8);
  NSRect rect = box->titleRect();
  EXPECT_DOUBLE_EQ(rect.origin.x, 6);
  EXPECT_DOUBLE_EQ(rect.origin.y, 100 - text.height - 4);
  EXPECT_DOUBLE_EQ(rect.size.width, text.width + 2);
  EXPECT_DOUBLE_EQ(rect.size.height, text.height);

  sel::setTitle(box, "A title far too long to fit into a box this narrow"_ns);
  sel::setFrame(box, NSMakeRect(0, 0, 120, 100));
  EXPECT_DOUBLE_EQ(box->titleRect().size.width, 120 - 12);
}

// What each state draws, read from the pixels at 1x (y up): outline, fill, bar and text.
TEST(RoundedBox, DrawsOutlineFillAndTitleBarWhereTheyBelong) {
  rt::AutoreleasePool pool;
  const RGB selection = rgbOf(sel::alternateSelectedControlColor(colors()));
  const RGB flat = rgbOf(sel::colorWithCalibratedWhite_alpha(colors(), 0.9, 1.0));
  struct Case {
    const char* name;
    const char* title;
    std::function<void(VTDFRoundedBox*)> setUp;
    RGB line;         // the outline's left edge, and the bar where there is one
    bool tab;         // a bar in the top-left corner...
    bool pastTheTab;  // ...that also reaches past where a tab would end
    bool gradient;    // else the flat fill
  };
  const Case cases[] = {
      {"no title", nullptr, [](VTDFRoundedBox*) {}, darkGray, false, false, true},
      {"an empty title", "", [](VTDFRoundedBox*) {}, darkGray, false, false, true},
      {"a short title", "General", [](VTDFRoundedBox*) {}, darkGray, true, false, true},
      {"a full bar asked for", "General",
       [](VTDFRoundedBox* box) { sel::setDrawsFullTitleBar(box, YES); }, darkGray, true, true,
       true},
      {"selected", "General", [](VTDFRoundedBox* box) { sel::setSelected(box, YES); }, selection,
       true, false, true},
      {"another border colour",
       "General",
       [](VTDFRoundedBox* box) { sel::setBorderColor(box, sel::redColor(colors())); },
       {255, 0, 0},
       true,
       false,
       true},
      {"flat", "General", [](VTDFRoundedBox* box) { sel::setDrawsGradientBackground(box, NO); },
       darkGray, true, false, false},
  };
  // Where a short title puts its tab, for the boxes without one too.
  const NSRect title = makeBox(200, 100, "General")->titleRect();
  const CGFloat barBottom =
      std::trunc(title.origin.y - (99 - (title.origin.y + title.size.height)));
  const CGFloat tabRight = std::trunc(1 + title.size.width + 2 * (title.origin.x - 1.5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = makeBox(200, 100, c.title);
    c.setUp(box.get());
    appkit::ImageSurface picture = appkit::renderView(box);

    EXPECT_PIXEL(picture, 0.5, 50.5, c.line);  // the outline, two points wide
    EXPECT_PIXEL(picture, 1.5, 50.5, c.line);
    EXPECT_PIXEL(picture, 100.5, 0.5, c.line);
    EXPECT_PIXEL(picture, 199.5, 50.5, c.line);
    EXPECT_EQ(picture.pixelAtPoint({0.5, 0.5}).alpha, 0) << "the corner is rounded";
    EXPECT_EQ(picture.pixelAtPoint({199.5, 99.5}).alpha, 0) << "the corner is rounded";
    if (c.gradient) {
      EXPECT_PIXEL(picture, 100.5, 3.5, gradientAt(3.5, 99));
      EXPECT_PIXEL(picture, 100.5, 40.5, gradientAt(40.5, 99));
    } else {
      EXPECT_PIXEL(picture, 100.5, 3.5, flat);
      EXPECT_PIXEL(picture, 100.5, 40.5, flat);
    }
    RGB fillUnderBar = c.gradient ? gradientAt(barBottom + 1.5, 99) : flat;
    EXPECT_PIXEL(picture, tabRight - 2.5, barBottom + 1.5, c.tab ? c.line : fillUnderBar);
    EXPECT_PIXEL(picture, tabRight + 3.5, barBottom + 1.5, c.pastTheTab ? c.line : fillUnderBar);
    EXPECT_PIXEL(picture, 20.5, barBottom - 1.5,
                 c.gradient ? gradientAt(barBottom - 1.5, 99) : flat);
    // The text is in the title colour whatever the line colour.
    EXPECT_EQ(countNear(picture, title, white) > 10, c.tab) << "white text";
  }
}

TEST(RoundedBox, TitleIsDrawnInTheTitleColourEvenWhenSelected) {
  rt::AutoreleasePool pool;
  for (BOOL selected : {NO, YES}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    auto box = makeBox(200, 100, "General");
    sel::setSelected(box, selected);
    appkit::ImageSurface before = appkit::renderView(box);
    sel::setTitleColor(box, sel::colorWithCalibratedRed_green_blue_alpha(colors(), 1, 1, 0, 1));
    appkit::ImageSurface after = appkit::renderView(box);
    NSRect title = box->titleRect();
    EXPECT_GT(countNear(before, title, white), 10);
    EXPECT_EQ(countNear(before, title, yellow), 0);
    EXPECT_GT(countNear(after, title, yellow), 10);
    EXPECT_EQ(countNear(after, title, white), 0);
  }
}

// A title wider than its room is cut with an ellipsis: its start is drawn as in a box wide
// enough for it, its end is not (clipping alone would leave the end the same too).
TEST(RoundedBox, LongTitleIsCutAtTheTailWithAnEllipsis) {
  rt::AutoreleasePool pool;
  const char* title = "Scheduled messages waiting in the Outbox";
  auto narrow = makeBox(140, 60, title);
  auto wide = makeBox(400, 60, title);
  sel::setDrawsFullTitleBar(wide, YES);  // the same bar behind the text in both
  appkit::ImageSurface cut = appkit::renderView(narrow);
  appkit::ImageSurface whole = appkit::renderView(wide);
  NSRect room = narrow->titleRect();
  ASSERT_DOUBLE_EQ(room.size.width, 140 - 12);
  ASSERT_GT(wide->titleRect().size.width, room.size.width + 40);

  auto columnsDiffer = [&](CGFloat from, CGFloat to) {
    int differing = 0;
    for (CGFloat x = from + 0.5; x < to; x += 1)
      for (CGFloat y = room.origin.y + 0.5; y < room.origin.y + room.size.height; y += 1)
        if (!(cut.pixelAtPoint({x, y}) == whole.pixelAtPoint({x, y}))) ++differing;
    return differing;
  };
  CGFloat left = room.origin.x, right = room.origin.x + room.size.width;
  EXPECT_EQ(columnsDiffer(left, left + 30), 0) << "the title's start";
  EXPECT_GT(columnsDiffer(right - 20, right), 10) << "the title's end is an ellipsis";
  EXPECT_EQ(countNear(cut, NSMakeRect(right + 1, room.origin.y, 140 - right - 3, room.size.height),
                      white),
            0)
      << "no text past the title rectangle";
}

TEST(RoundedBox, NoBorderWidthDrawsNoOutline) {
  rt::AutoreleasePool pool;
  auto box = makeBox(200, 100, "");
  sel::setValue_forKey(box, NSNumber::make(0.0f).get(), "borderWidth"_ns);
  appkit::ImageSurface picture = appkit::renderView(box);
  // The fill reaches the bounds; the outline's rectangle is the bounds at +0.5.
  EXPECT_PIXEL(picture, 0.5, 50.5, mix(gradientTop, gradientBottom, 0.5));
  EXPECT_PIXEL(picture, 100.5, 1.5, gradientBottom);
}

// Which setters ask for a redisplay: all of them, except that a gradient colour does not while
// the flat fill shows and the flat colour does not while the gradient shows.
TEST(RoundedBox, SettersAskForRedisplayWhenTheChangeShows) {
  rt::AutoreleasePool pool;
  NSColor* red = sel::redColor(colors());
  struct Case {
    const char* name;
    std::function<void(VTDFRoundedBox*)> set;
    bool withGradient, withFlatFill;
  };
  const Case cases[] = {
      {"title", [](VTDFRoundedBox* b) { sel::setTitle(b, "Later"_ns); }, true, true},
      {"full title bar", [](VTDFRoundedBox* b) { sel::setDrawsFullTitleBar(b, YES); }, true, true},
      {"selected", [](VTDFRoundedBox* b) { sel::setSelected(b, YES); }, true, true},
      {"border colour", [red](VTDFRoundedBox* b) { sel::setBorderColor(b, red); }, true, true},
      {"title colour", [red](VTDFRoundedBox* b) { sel::setTitleColor(b, red); }, true, true},
      {"gradient start", [red](VTDFRoundedBox* b) { sel::setGradientStartColor(b, red); }, true,
       false},
      {"gradient end", [red](VTDFRoundedBox* b) { sel::setGradientEndColor(b, red); }, true, false},
      {"background", [red](VTDFRoundedBox* b) { sel::setBackgroundColor(b, red); }, false, true},
  };
  for (BOOL gradient : {YES, NO}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (gradient ? " with the gradient" : " with the flat fill"));
      auto box = makeBox(200, 100, "General");
      sel::setDrawsGradientBackground(box, gradient);
      sel::setNeedsDisplay(box, NO);
      c.set(box.get());
      EXPECT_EQ(static_cast<bool>(sel::needsDisplay(box)),
                gradient ? c.withGradient : c.withFlatFill);
    }
    auto box = makeBox(200, 100, "General");
    sel::setDrawsGradientBackground(box, gradient);
    sel::setNeedsDisplay(box, NO);
    sel::setDrawsGradientBackground(box, !gradient);
    EXPECT_TRUE(sel::needsDisplay(box)) << "switching the fill";
  }
}

// Gradient colours are kept in calibrated RGB, whatever space they come in.
TEST(RoundedBox, GradientColoursAreStoredAsCalibratedRGB) {
  rt::AutoreleasePool pool;
  struct Case {
    const char* name;
    NSColor* given;
    double red, green, blue, alpha;
  };
  NSColor* named = sel::redColor(colors());
  const Case cases[] = {
      {"a grey", sel::colorWithCalibratedWhite_alpha(colors(), 0.25, 0.5), 0.25, 0.25, 0.25, 0.5},
      {"a named colour", named, sel::redComponent(named), sel::greenComponent(named),
       sel::blueComponent(named), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = makeBox(200, 100, "");
    sel::setGradientStartColor(box, c.given);
    sel::setGradientEndColor(box, c.given);
    for (NSColor* stored : {sel::gradientStartColor(box), sel::gradientEndColor(box)}) {
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(toUTF8(sel::colorSpaceName(stored)), "NSCalibratedRGBColorSpace");
      EXPECT_NEAR(sel::redComponent(stored), c.red, 1e-9);
      EXPECT_NEAR(sel::greenComponent(stored), c.green, 1e-9);
      EXPECT_NEAR(sel::blueComponent(stored), c.blue, 1e-9);
      EXPECT_NEAR(sel::alphaComponent(stored), c.alpha, 1e-9);
    }
  }
}

// Whatever a nib sets on a box, it wakes with the box's own look; only its title stays.
TEST(RoundedBox, BoxFromANibWakesWithTheDefaults) {
  rt::AutoreleasePool pool;
  auto nib = rt::make<NSNib>(sel::initWithContentsOfURL,
                             NSURL::fileURL((fixtures / "RoundedBoxColors.nib").string()));
  ASSERT_TRUE(nib);
  id topLevel = nil;
  ASSERT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, nil, &topLevel));
  auto* box = rt::cast<VTDFRoundedBox>(sel::objectAtIndex(topLevel, 0));

  EXPECT_EQ(toUTF8(sel::title(box)), "Options");
  EXPECT_TRUE(sel::isEqual(sel::borderColor(box), sel::darkGrayColor(colors())));
  EXPECT_TRUE(sel::isEqual(sel::titleColor(box), sel::whiteColor(colors())));
  EXPECT_TRUE(
      sel::isEqual(sel::gradientStartColor(box),
                   sel::colorWithCalibratedRed_green_blue_alpha(colors(), 0.68, 0.29, 0.27, 1)));
  EXPECT_TRUE(sel::isEqual(sel::gradientEndColor(box), sel::colorWithCalibratedRed_green_blue_alpha(
                                                           colors(), 0.92, 0.44, 0.43, 1)));
  EXPECT_TRUE(sel::isEqual(sel::backgroundColor(box),
                           sel::colorWithCalibratedWhite_alpha(colors(), 0.9, 1)));
  EXPECT_FALSE(sel::drawsFullTitleBar(box));
  EXPECT_FALSE(sel::selected(box));
  EXPECT_TRUE(sel::drawsGradientBackground(box));
  EXPECT_FLOAT_EQ(sel::floatValue(sel::valueForKey(box, "borderWidth"_ns)), 2.0f);
  EXPECT_FALSE(sel::preservesContentDuringLiveResize(box));

  // The title is bold at the small control size, white, left aligned and cut at its tail.
  id font = sel::titleFont(box);
  EXPECT_TRUE(sel::isBold(font));
  EXPECT_EQ(sel::pointSize(font), sel::systemFontSizeForControlSize(NSFont::classObject(), 1));
  id attributes = sel::valueForKey(box, "titleAttrs"_ns);
  EXPECT_EQ(sel::objectForKey(attributes, NSFontAttributeName), font);
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(attributes, NSForegroundColorAttributeName),
                           sel::whiteColor(colors())));
  id style = sel::objectForKey(attributes, NSParagraphStyleAttributeName);
  EXPECT_EQ(sel::alignment(style), NSLeftTextAlignment);
  EXPECT_EQ(sel::lineBreakMode(style), NSLineBreakByTruncatingTail);

  // The attributes follow the title colour, but keep the font they were built with.
  sel::setTitleColor(box, sel::redColor(colors()));
  sel::setTitleFont(box, sel::systemFontOfSize(NSFont::classObject(), 20));
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(attributes, NSForegroundColorAttributeName),
                           sel::redColor(colors())));
  EXPECT_EQ(sel::objectForKey(attributes, NSFontAttributeName), font);
}

// Reference pictures of a few boxes at 1x and 2x: anything that moves or changes colour shows.
TEST(RoundedBox, MatchesItsGoldenPictures) {
  rt::AutoreleasePool pool;
  struct Case {
    const char* name;
    CGFloat width, height;
    const char* title;
    std::function<void(VTDFRoundedBox*)> setUp;
  };
  const Case cases[] = {
      {"rounded-box-tab", 220, 90, "Send later", [](VTDFRoundedBox*) {}},
      {"rounded-box-selected-bar", 160, 70, "Scheduled messages waiting",
       [](VTDFRoundedBox* box) { sel::setSelected(box, YES); }},
      {"rounded-box-flat-untitled", 120, 60, "",
       [](VTDFRoundedBox* box) { sel::setDrawsGradientBackground(box, NO); }},
  };
  for (const Case& c : cases) {
    for (double scale : {1.0, 2.0}) {
      std::string name = std::string(c.name) + (scale == 2 ? "@2x" : "");
      SCOPED_TRACE(name);
      auto box = makeBox(c.width, c.height, c.title);
      c.setUp(box.get());
      testing_support::expectMatchesGolden(appkit::renderView(box, scale), name);
    }
  }
}
