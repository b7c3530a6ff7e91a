// Drawing on Cairo under the platform's names: paths read back element by element, the
// pixels that fills, clips, gradients and view trees leave in a surface, and colour spaces.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSGradient.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using appkit::RGBA8;
using control_tests::makeView;

namespace {

// A view that fills its bounds with a colour and a 10×10 square at its own (2, 2), so a
// picture shows both where the view went and which way its y axis runs.
struct DrawnSquareView : NSView {
  DEFERRO_OBJECT(DrawnSquareView, NSView);
  // Counts the calls to drawRect, so a test can tell a view that was redrawn from one that was
  // skipped even where the pixels would be the same.
  int draws = 0;
  // Read through isFlipped whenever the drawing code asks for the view's orientation, so set it
  // before the view is rendered.
  BOOL flipped = NO;
  rt::Ref<NSColor> background;
  BOOL isFlipped() const { return flipped; }
  void drawRect(NSRect) {
    ++draws;
    // Without a background the view leaves whatever lies beneath it, so the rest of the bounds
    // shows the parent or stays clear.
    if (background) {
      sel::setFill(background);
      NSRectFill(sel::bounds(this));
    }
    // Set after the background because both fills share the one current fill colour; the square is
    // black whatever the background was.
    sel::setFill(sel::blackColor(NSColor::classObject()));
    NSRectFill(NSMakeRect(2, 2, 10, 10));
  }
};

struct CountingDrawCell : NSCell {
  DEFERRO_OBJECT(CountingDrawCell, NSCell);
  // The frames passed in, in call order. The cell records them and paints nothing, so its tests
  // check geometry and number of calls, not pixels.
  std::vector<NSRect> frames;
  void drawInteriorWithFrameInView(NSRect frame, id) { frames.push_back(frame); }
};

rt::Ref<DrawnSquareView> square(NSRect frame, BOOL flipped = NO, NSColor* background = nullptr) {
  auto view = makeView<DrawnSquareView>(frame);
  view->flipped = flipped;
  view->background = background;
  return view;
}

// The empty braces zero all four components, so `clear` equals only a pixel whose colour and alpha
// are both zero.
const RGBA8 black{0, 0, 0, 255}, white{255, 255, 255, 255}, clear{};

// Draws with `draw` into a fresh 40×40 surface whose context is current.
template <class Draw>
appkit::ImageSurface drawn(Draw draw, double scale = 1) {
  // The size is in points and `scale` is passed on to the surface. At the default scale of 1 a
  // point is a pixel, and coordinates ending in .5 fall on pixel centres.
  appkit::ImageSurface surface(NSMakeSize(40, 40), scale);
  cairo_t* cairo = surface.createCairo();
  auto context = NSGraphicsContext::make(cairo, NO);
  // Gives up only this function's reference. The context goes on drawing through the same cairo_t
  // below, so it has to hold a reference of its own.
  cairo_destroy(cairo);
  // NSRectFill, setFill and the path calls take no context argument and draw into the current one.
  // Declared after `context`, this guard is destroyed first, so the context is still alive when it
  // stops being current.
  appkit::CurrentContext current(context.get());
  draw(context.get());
  return surface;
}

}  // namespace

// Registers the methods under their selectors, which is how drawing code reaches them. A method
// added to the struct but not listed here is not found by a selector call.
DEFERRO_IMPLEMENT(DrawnSquareView, NSView) {
  c.method<&DrawnSquareView::isFlipped>(sel::isFlipped)
      .method<&DrawnSquareView::drawRect>(sel::drawRect);
}
DEFERRO_IMPLEMENT(CountingDrawCell, NSCell) {
  c.method<&CountingDrawCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView);
}

// At a right-angled corner the arc touches each side at radius / tan(45°) = 4 from the corner. So
// the line stops at (16, 0), the curve ends at (20, 4), and the circle's centre is (16, 4).
TEST(BezierPath, TangentArcIsALineToTheTouchingPointThenAQuarterCircle) {
  auto path = NSBezierPath::make();
  sel::moveToPoint(path, NSMakePoint(0, 0));
  // Right along the bottom edge, then up the right edge: a corner of radius 4 at (20, 0).
  sel::appendBezierPathWithArcFromPoint_toPoint_radius(path, NSMakePoint(20, 0),
                                                       NSMakePoint(20, 10), 4.0);
  // Move, line and curve. This asserts rather than expects because elements 1 and 2 are read next.
  ASSERT_EQ(sel::elementCount(path), 3);
  // Room for the largest element: a curve writes its two handles and then its end point, while a
  // line writes only the first entry.
  NSPoint points[3];
  EXPECT_EQ(sel::elementAtIndex_associatedPoints(path, 1, points), NSLineToBezierPathElement);
  EXPECT_EQ(points[0], NSMakePoint(16, 0));
  EXPECT_EQ(sel::elementAtIndex_associatedPoints(path, 2, points), NSCurveToBezierPathElement);
  EXPECT_NEAR(points[2].x, 20, 1e-9);
  EXPECT_NEAR(points[2].y, 4, 1e-9);
  // The handles lie on the two tangents, 4/3·tan(π/8)·r from the ends.
  double handle = 4.0 / 3.0 * std::tan(M_PI / 8) * 4;
  // The handle length comes to about 2.209, which puts the handles near (18.209, 0) and (20,
  // 1.791).
  EXPECT_NEAR(points[0].x, 16 + handle, 1e-9);
  EXPECT_NEAR(points[0].y, 0, 1e-9);
  EXPECT_NEAR(points[1].x, 20, 1e-9);
  EXPECT_NEAR(points[1].y, 4 - handle, 1e-9);
  EXPECT_NEAR(sel::currentPoint(path).y, 4, 1e-9);
  EXPECT_EQ(sel::bounds(path), NSMakeRect(0, 0, 20, 4));  // the curve's ends are its extremes
}

TEST(BezierPath, TangentArcTurnsEitherWayAndDegeneratesToALine) {
  struct Case {
    // The path starts at `start`; `from` is the corner to be rounded and `to` gives the direction
    // in which the path leaves it.
    NSPoint start, from, to;
    CGFloat radius;
    // Not compared in the four-element case, where the end is checked by its geometry instead, so
    // the zeros in that row are only a filler.
    NSPoint end;  // where the path ends
    NSInteger elements;
  };
  // In the sharp case the sides meet at about 14°, so the arc sweeps about 166°. Its tangent
  // points lie 2 / tan(7.02°), about 16.25, from the corner: the line ends near (3.75, 0) and the
  // arc near (4.24, 3.94).
  const Case cases[] = {
      // A right turn (down the right edge after running right) ends below the corner.
      {{0, 10}, {20, 10}, {20, 0}, 4, {20, 6}, 3},
      // A sharp turn back sweeps more than a quarter turn, in two curves.
      {{0, 0}, {20, 0}, {0, 5}, 2, {0, 0}, 4},
      // Points in one line, or no radius: a line to the first point.
      {{0, 0}, {10, 0}, {20, 0}, 4, {10, 0}, 2},
      {{0, 0}, {10, 0}, {10, 10}, 0, {10, 0}, 2},
  };
  for (const Case& c : cases) {
    auto path = NSBezierPath::make();
    sel::moveToPoint(path, c.start);
    sel::appendBezierPathWithArcFromPoint_toPoint_radius(path, c.from, c.to, c.radius);
    EXPECT_EQ(sel::elementCount(path), c.elements) << c.to.x << "," << c.to.y;
    if (c.elements == 4) {
      // The end lies on the line from `from` to `to`, as far from `from` as the start of the arc.
      NSPoint end = sel::currentPoint(path);
      NSPoint points[3];
      sel::elementAtIndex_associatedPoints(path, 1, points);
      // Twice the area of the triangle `from`, `to`, `end`; zero means the three points are in one
      // line.
      double cross =
          (c.to.x - c.from.x) * (end.y - c.from.y) - (c.to.y - c.from.y) * (end.x - c.from.x);
      EXPECT_NEAR(cross, 0, 1e-9);
      // The two tangents from a corner to a circle are equally long, so the arc's start, which is
      // the end of the line element, and its end are equally far from `from`.
      EXPECT_NEAR(std::hypot(end.x - c.from.x, end.y - c.from.y),
                  std::hypot(points[0].x - c.from.x, points[0].y - c.from.y), 1e-9);
    } else {
      EXPECT_NEAR(sel::currentPoint(path).x, c.end.x, 1e-9);
      EXPECT_NEAR(sel::currentPoint(path).y, c.end.y, 1e-9);
    }
  }
}

TEST(BezierPath, DrawingWithoutACurrentPointIsAFault) {
  auto path = NSBezierPath::make();
  // Counts the faults raised from here on. The line, the arc and the read of element 0 of an empty
  // path raise one each.
  testing_support::ExpectFaults faults;
  sel::lineToPoint(path, NSMakePoint(1, 1));
  sel::appendBezierPathWithArcFromPoint_toPoint_radius(path, NSMakePoint(1, 1), NSMakePoint(2, 0),
                                                       1.0);
  sel::elementAtIndex(path, 0);
  EXPECT_EQ(faults.count(), 3u);
  // A refused call must add nothing, not even an implied starting point.
  EXPECT_TRUE(sel::isEmpty(path));
}

TEST(BezierPath, FillsWithTheNonZeroRuleAndStrokesCentredOnTheLine) {
  auto surface = drawn([](NSGraphicsContext*) {
    // Two squares, one inside the other, drawn the same way round: non-zero fills the hole.
    auto path = NSBezierPath::withRect(NSMakeRect(0, 0, 20, 20));
    // Both outlines wind the same way, so a point in the inner square has winding number 2. The
    // even-odd rule would leave (10, 10) clear.
    sel::appendBezierPathWithRect(path, NSMakeRect(5, 5, 10, 10));
    // `set` is used rather than setFill because the stroke below needs the colour as well as the
    // fill.
    sel::set(sel::blackColor(NSColor::classObject()));
    sel::fill(path);
    auto line = NSBezierPath::make();
    sel::moveToPoint(line, NSMakePoint(30, 0));
    sel::lineToPoint(line, NSMakePoint(30, 40));
    EXPECT_EQ(sel::lineWidth(line), 1.0);
    // Four wide and centred on x = 30, the stroke covers 28 to 32. The samples at 28.5 and 31.5
    // lie just inside its two edges and 32.5 just outside.
    sel::setLineWidth(line, 4.0);
    sel::stroke(line);
  });
  EXPECT_EQ(surface.pixelAtPoint({10, 10}), black);
  EXPECT_EQ(surface.pixelAtPoint({28.5, 20}), black);
  EXPECT_EQ(surface.pixelAtPoint({31.5, 20}), black);
  EXPECT_EQ(surface.pixelAtPoint({32.5, 20}), clear);
  EXPECT_EQ(surface.pixelAtPoint({25, 10}), clear);
}

TEST(GraphicsContext, ClipAndColourLastUntilTheStateIsRestored) {
  auto surface = drawn([](NSGraphicsContext* context) {
    // Saved through the class and restored below through the context itself; both work on the same
    // stack of states.
    sel::saveGraphicsState(NSGraphicsContext::classObject());
    sel::addClip(NSBezierPath::withRect(NSMakeRect(0, 0, 20, 40)));
    sel::setFill(sel::whiteColor(NSColor::classObject()));
    // Asks for the full width, so only the clip can keep (30, 10) clear.
    NSRectFill(NSMakeRect(0, 0, 40, 20));
    sel::restoreGraphicsState(context);
    // Black again, and no clip.
    NSRectFill(NSMakeRect(0, 20, 40, 20));
    EXPECT_EQ(context->savedStateCount(), 0u);
    // Declared only now, so that the balanced restore above is outside its count and only the
    // extra one is expected to fault.
    testing_support::ExpectFaults faults;
    sel::restoreGraphicsState(context);
    EXPECT_EQ(faults.count(), 1u);
  });
  EXPECT_EQ(surface.pixelAtPoint({10, 10}), white);
  EXPECT_EQ(surface.pixelAtPoint({30, 10}), clear);
  EXPECT_EQ(surface.pixelAtPoint({30, 30}), black);
}

TEST(Graphics, RectFillReplacesAndFrameRectDrawsInside) {
  auto surface = drawn([](NSGraphicsContext*) {
    sel::setFill(sel::blackColor(NSColor::classObject()));
    NSRectFill(NSMakeRect(0, 0, 40, 40));
    sel::setFill(sel::clearColor(NSColor::classObject()));
    // Shows that NSRectFill replaces pixels instead of blending: a transparent colour blended over
    // black would leave the black as it was.
    NSRectFill(NSMakeRect(0, 0, 10, 10));  // a clear fill erases
    sel::setFill(sel::whiteColor(NSColor::classObject()));
    // The two-point frame takes 20 to 22 from inside the left edge. That makes 20.5 and 21.5
    // white, while 19.5 outside and 22.5 in the middle keep the black.
    NSFrameRectWithWidth(NSMakeRect(20, 20, 10, 10), 2);
  });
  EXPECT_EQ(surface.pixelAtPoint({5, 5}), clear);
  EXPECT_EQ(surface.pixelAtPoint({20.5, 25}), white);
  EXPECT_EQ(surface.pixelAtPoint({21.5, 25}), white);
  EXPECT_EQ(surface.pixelAtPoint({22.5, 25}), black);
  EXPECT_EQ(surface.pixelAtPoint({19.5, 25}), black);
}

TEST(Gradient, TheStartingColourLiesAtTheTailOfTheAngle) {
  struct Case {
    // In degrees, counterclockwise from rightwards: the direction in which the colours run, so 90
    // starts at the bottom and ends at the top.
    CGFloat angle;
    NSPoint startSide, endSide;
  };
  const Case cases[] = {
      {270, {20, 39.5}, {20, 0.5}},  // top to bottom
      {90, {20, 0.5}, {20, 39.5}},
      {0, {0.5, 20}, {39.5, 20}},
      {180, {39.5, 20}, {0.5, 20}},
  };
  for (const Case& c : cases) {
    auto gradient = rt::make<NSGradient>(sel::initWithStartingColor_endingColor,
                                         sel::redColor(NSColor::classObject()),
                                         sel::whiteColor(NSColor::classObject()));
    auto surface = drawn([&](NSGraphicsContext*) {
      sel::drawInRect_angle(gradient, NSMakeRect(0, 0, 40, 40), c.angle);
    });
    RGBA8 start = surface.pixelAtPoint(c.startSide), end = surface.pixelAtPoint(c.endSide);
    // Red to white keeps the red channel full all the way, so green tells the ends apart. The
    // samples lie half a point inside a 40 point run, 1.25% from each end, where green is about 3
    // and 252.
    EXPECT_GT(start.red, 250) << c.angle;
    EXPECT_LT(start.green, 10) << c.angle;
    EXPECT_GT(end.green, 245) << c.angle;
  }
}

TEST(Gradient, InAPathStaysInsideThePath) {
  // The same colour at both ends makes the centre black wherever the gradient's middle falls, so
  // only the path's shape is tested.
  auto gradient = rt::make<NSGradient>(sel::initWithStartingColor_endingColor,
                                       sel::blackColor(NSColor::classObject()),
                                       sel::blackColor(NSColor::classObject()));
  auto surface = drawn([&](NSGraphicsContext*) {
    sel::drawInBezierPath_angle(gradient, NSBezierPath::withOvalInRect(NSMakeRect(0, 0, 40, 40)),
                                270.0);
  });
  EXPECT_EQ(surface.pixelAtPoint({20, 20}), black);
  // About 27 points from the centre of a circle of radius 20, though inside the rectangle around
  // it.
  EXPECT_EQ(surface.pixelAtPoint({1, 1}), clear);
}

TEST(Color, ConvertsBetweenSpaces) {
  Class color = NSColor::classObject();
  NSColor* grey = sel::colorWithCalibratedWhite_alpha(color, 0.9, 0.5);
  NSColor* rgb = sel::colorUsingColorSpaceName(grey, "NSCalibratedRGBColorSpace"_ns);
  ASSERT_NE(rgb, nil);
  EXPECT_EQ(toUTF8(sel::colorSpaceName(rgb)), "NSCalibratedRGBColorSpace");
  // White is copied unchanged into the components, so exact comparison holds.
  EXPECT_EQ(sel::redComponent(rgb), 0.9);
  EXPECT_EQ(sel::blueComponent(rgb), 0.9);
  EXPECT_EQ(sel::alphaComponent(rgb), 0.5);

  NSColor* selection = sel::alternateSelectedControlColor(color);
  EXPECT_EQ(toUTF8(sel::colorSpaceName(selection)), "NSNamedColorSpace");
  // A named colour has to be converted to RGB before its components can be compared.
  NSColor* selectionRGB = sel::colorUsingColorSpaceName(selection, "NSCalibratedRGBColorSpace"_ns);
  EXPECT_GT(sel::blueComponent(selectionRGB), 0.8);  // a saturated blue
  EXPECT_LT(sel::redComponent(selectionRGB), 0.1);

  NSColor* darkGray = sel::darkGrayColor(color);
  EXPECT_EQ(toUTF8(sel::colorSpaceName(darkGray)), "NSCalibratedWhiteColorSpace");
  // A colour in the white space answers its white value for redComponent; the check on the
  // converted red below relies on this too.
  EXPECT_DOUBLE_EQ(sel::redComponent(darkGray), 1.0 / 3);
  NSColor* red =
      sel::colorUsingColorSpaceName(sel::redColor(color), "NSCalibratedWhiteColorSpace"_ns);
  // Conversion to white weights the components: pure red, with no green or blue, comes out as
  // 0.299 rather than as the average, 1/3.
  EXPECT_NEAR(sel::redComponent(red), 0.299, 1e-9);

  // Converting to the space a colour is already in gives back the same object, not an equal copy.
  EXPECT_EQ(sel::colorUsingColorSpaceName(rgb, "NSCalibratedRGBColorSpace"_ns), rgb);
  // An RGB colour has no name to convert to, and an unknown space name gives nil as well, so
  // callers must check the result.
  EXPECT_EQ(sel::colorUsingColorSpaceName(rgb, "NSNamedColorSpace"_ns), nil);
  EXPECT_EQ(sel::colorUsingColorSpaceName(rgb, "NoSuchColorSpace"_ns), nil);
}

TEST(ViewDrawing, SubviewsDrawAtTheirFramesInTheirOwnCoordinates) {
  // A flipped parent places a subview's frame from its top; each view's own y axis decides
  // where its square at (2, 2) lands. The child's frame is (10, 5, 20, 20).
  struct Case {
    BOOL parentFlipped, childFlipped;
    NSPoint squareCentre;  // in the picture, from its bottom left
  };
  // The square's centre is 7 points from the child's origin, so x is always 10 + 7 = 17. Measured
  // from the child's bottom edge, y is 5 + 7 = 12 or 15 + 7 = 22; from its top edge it is 25 - 7 =
  // 18 or 35 - 7 = 28.
  const Case cases[] = {
      {NO, NO, {17, 12}},   // the child spans y 5 to 25; its square at its bottom
      {NO, YES, {17, 18}},  // at its top
      {YES, NO, {17, 22}},  // 5 from the top: the child spans y 15 to 35
      {YES, YES, {17, 28}},
  };
  for (const Case& c : cases) {
    auto parent =
        square(NSMakeRect(0, 0, 40, 40), c.parentFlipped, sel::whiteColor(NSColor::classObject()));
    auto child = square(NSMakeRect(10, 5, 20, 20), c.childFlipped);
    sel::addSubview(parent, child.get());
    appkit::ImageSurface surface = appkit::renderView(parent.get());
    // The parent draws a black square too, but that one ends at x = 12, so black at x = 17 can
    // only come from the child.
    EXPECT_EQ(surface.pixelAtPoint(c.squareCentre), black) << c.parentFlipped << c.childFlipped;
    EXPECT_EQ(child->draws, 1);
  }
}

TEST(ViewDrawing, SubviewsAreClippedToTheirFramesAndHiddenOnesDrawNothing) {
  auto parent = square(NSMakeRect(0, 0, 40, 40));
  auto overflowing = square(NSMakeRect(30, 30, 5, 5));  // its square would reach (42, 42)
  // The white background and the black square of the view inside it both cover (30, 10), so
  // drawing either one would change the pixel checked below.
  auto hidden = square(NSMakeRect(20, 0, 20, 20), NO, sel::whiteColor(NSColor::classObject()));
  auto insideHidden = square(NSMakeRect(0, 0, 20, 20));
  sel::addSubview(parent, overflowing.get());
  sel::addSubview(parent, hidden.get());
  sel::addSubview(hidden, insideHidden.get());
  sel::setHidden(hidden, YES);
  // At scale 2 the 40 points become 80 pixels, while pixelAtPoint still takes points. The
  // overflowing square runs from 32 to 42 and must stop at its frame's edge, 35.
  appkit::ImageSurface surface = appkit::renderView(parent.get(), 2);
  EXPECT_EQ(surface.pixelWidth(), 80);
  EXPECT_EQ(surface.pixelAtPoint({34.5, 34.5}), black);
  EXPECT_EQ(surface.pixelAtPoint({35.5, 35.5}), clear);
  EXPECT_EQ(surface.pixelAtPoint({30, 10}), clear);
  EXPECT_EQ(hidden->draws + insideHidden->draws, 0);
}

TEST(ViewDrawing, DisplayRedrawsAndDisplayIfNeededOnlyWhenAsked) {
  auto parent = square(NSMakeRect(0, 0, 40, 40));
  auto child = square(NSMakeRect(0, 0, 20, 20));
  sel::addSubview(parent, child.get());
  sel::displayIfNeeded(parent);
  // Being created or added to a parent does not mark these views for display.
  EXPECT_EQ(parent->draws, 0);
  sel::setNeedsDisplay(child, YES);
  sel::displayIfNeeded(parent);
  EXPECT_EQ(child->draws, 1);
  EXPECT_FALSE(sel::needsDisplay(child));
  sel::displayIfNeeded(parent);
  EXPECT_EQ(child->draws, 1);
  sel::display(parent);
  sel::display(parent);
  // Two of the three come from the display calls. The third is from displayIfNeeded, which drew
  // the parent along with the child although only the child was marked.
  EXPECT_EQ(parent->draws, 3);
  // display redraws subviews whether or not they are marked: one draw from displayIfNeeded and two
  // from display.
  EXPECT_EQ(child->draws, 3);
}

TEST(ViewDrawing, LockFocusMakesAContextCurrentUntilUnlocked) {
  auto view = square(NSMakeRect(0, 0, 20, 20), YES);
  // Remembered so that unlocking can be shown to bring back exactly what was current, whether or
  // not that was nil.
  NSGraphicsContext* before = sel::currentContext(NSGraphicsContext::classObject());
  sel::lockFocus(view);
  NSGraphicsContext* focused = sel::currentContext(NSGraphicsContext::classObject());
  ASSERT_NE(focused, nil);
  EXPECT_NE(focused, before);
  EXPECT_TRUE(sel::isFlipped(focused));
  sel::unlockFocus(view);
  EXPECT_EQ(sel::currentContext(NSGraphicsContext::classObject()), before);
  testing_support::ExpectFaults faults;
  // Each unlock needs a lock of its own; one too many is a fault.
  sel::unlockFocus(view);
  EXPECT_EQ(faults.count(), 1u);
}

TEST(ViewDrawing, AControlIsDrawnByItsCellInItsBounds) {
  auto control = makeView<NSControl>(NSMakeRect(5, 5, 30, 12));
  // Kept in a local reference so that the recorded frames can be read after rendering.
  auto cell = rt::make<CountingDrawCell>();
  sel::setCell(control, cell.get());
  appkit::renderView(control.get());
  ASSERT_EQ(cell->frames.size(), 1u);
  // The cell gets the control's bounds, which start at (0, 0), not its frame at (5, 5).
  EXPECT_EQ(cell->frames[0], NSMakeRect(0, 0, 30, 12));
}

TEST(ImageSurface, WritesAPNGAndSaysWhenItCannot) {
  auto view = square(NSMakeRect(0, 0, 16, 8));
  appkit::ImageSurface surface = appkit::renderView(view.get(), 2);
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  auto path = std::filesystem::temp_directory_path() /
              ("drawing-test-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(appkit::writePNG(surface, path.string()));
  // Read back with Cairo itself, so the check does not depend on the project's own image loading.
  // 16×8 points at scale 2 make 32×16 pixels.
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.string().c_str());
  EXPECT_EQ(cairo_image_surface_get_width(read), 32);
  EXPECT_EQ(cairo_image_surface_get_height(read), 16);
  cairo_surface_destroy(read);
  std::filesystem::remove(path);
  EXPECT_FALSE(appkit::writePNG(surface, "/nonexistent-folder/picture.png"));
  testing_support::ExpectFaults faults;
  // Columns run from 0 to 31, so 32 is the first one out of range: it reads as clear and raises a
  // fault.
  EXPECT_EQ(surface.pixel(32, 0), clear);
  EXPECT_EQ(faults.count(), 1u);
}

namespace {

// A 4×2 picture, its left half red and its right half blue, as a PNG file and an image.
struct TwoColourImage {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("drawing-image-" + std::to_string(getpid()) + ".png");
  rt::Ref<NSImage> image;
  TwoColourImage() {
    appkit::ImageSurface surface(NSMakeSize(4, 2), 1);
    // Created straight on the Cairo surface, so y runs downwards here and y = 0 is the top row,
    // unlike in the contexts that `drawn` sets up.
    cairo_t* cairo = cairo_create(surface.get());
    cairo_set_source_rgb(cairo, 1, 0, 0);
    cairo_rectangle(cairo, 0, 0, 2, 2);
    // cairo_fill also empties the current path, so the blue rectangle below does not take in the
    // red one.
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 1);
    // The lower right quarter stays transparent, which lets the tests detect a picture drawn
    // upside down.
    cairo_rectangle(cairo, 2, 0, 2, 1);  // the blue is on the top row only
    cairo_fill(cairo);
    cairo_destroy(cairo);
    appkit::writePNG(surface, path.string());
    image = rt::make<NSImage>(sel::initWithContentsOfFile, NSString::make(path.string()).get());
  }
  ~TwoColourImage() { std::filesystem::remove(path); }
};

const RGBA8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};

}  // namespace

TEST(ImageDrawing, DrawsScaledAndUprightInFlippedAndUnflippedContexts) {
  TwoColourImage picture;
  // The fixture does not check that its file was written, so a failed write or load shows up here.
  ASSERT_TRUE(picture.image);
  for (BOOL flipped : {NO, YES}) {
    auto surface = drawn([&](NSGraphicsContext* context) {
      if (flipped) {
        // Maps y to 40 - y on the Cairo matrix, so y runs downwards from the top left corner.
        cairo_translate(context->cairo(), 0, 40);
        cairo_scale(context->cairo(), 1, -1);
      }
      sel::drawInRect_fromRect_operation_fraction(picture.image, NSMakeRect(0, 0, 40, 20),
                                                  NSZeroRect, NSCompositeSourceOver, 1.0);
    });
    // 40×20 from the bottom left (or the top left when flipped), ten points per pixel.
    int top = flipped ? 0 : 20;
    // pixel() counts rows from the top, unlike pixelAtPoint. The zero source rectangle stands for
    // the whole image, so its 4×2 fill 40×20. Drawn upside down, the blue and the clear samples on
    // the right would change places.
    EXPECT_EQ(surface.pixel(5, top + 5), red) << flipped;
    EXPECT_EQ(surface.pixel(35, top + 2), blue) << flipped;
    EXPECT_EQ(surface.pixel(35, top + 15), clear) << flipped;
  }
}

TEST(ImageDrawing, PartsFractionsAndTemplatesInTheFillColour) {
  TwoColourImage picture;
  auto surface = drawn([&](NSGraphicsContext*) {
    // The image's right half, its top row: blue, at half opacity.
    sel::drawInRect_fromRect_operation_fraction(picture.image, NSMakeRect(0, 0, 10, 10),
                                                NSMakeRect(2, 1, 2, 1), NSCompositeSourceOver, 0.5);
    // Must follow the blue drawing: from here on the image gives only its shape, and the colour
    // comes from the fill colour or the tint.
    sel::setTemplate(picture.image, YES);
    sel::setFill(sel::blackColor(NSColor::classObject()));
    sel::drawAtPoint_fromRect_operation_fraction(picture.image, NSMakePoint(20, 0), NSZeroRect,
                                                 NSCompositeSourceOver, 1.0);
    // The tint is passed in and wins over the fill colour, which is still black.
    picture.image->drawTinted(NSMakeRect(20, 20, 4, 2), {1, 1, 1, 1});
  });
  RGBA8 half = surface.pixelAtPoint({5, 8});
  // Blue stays at 255 at half alpha because the pixel is read back with its alpha divided out;
  // Cairo's own storage would hold about 128.
  EXPECT_EQ(half.blue, 255);
  EXPECT_NEAR(half.alpha, 128, 1);
  EXPECT_EQ(surface.pixelAtPoint({20.5, 1.5}), black);  // a shape, not red
  EXPECT_EQ(surface.pixelAtPoint({23.5, 0.5}), clear);  // where the picture has nothing
  EXPECT_EQ(surface.pixelAtPoint({20.5, 21.5}), white);
}

TEST(ImageDrawing, AnImageDrawnIntoWithLockFocus) {
  auto image = rt::make<NSImage>(sel::initWithSize, NSMakeSize(4, 4));
  // Makes a context for the image current, so the plain fill calls below land in the image until
  // unlockFocus.
  sel::lockFocus(image);
  sel::setFill(sel::redColor(NSColor::classObject()));
  NSRectFill(NSMakeRect(0, 0, 4, 2));  // the bottom half
  sel::unlockFocus(image);
  auto surface = drawn([&](NSGraphicsContext*) {
    sel::drawInRect_fromRect_operation_fraction(image, NSMakeRect(0, 0, 40, 40), NSZeroRect,
                                                NSCompositeSourceOver, 1.0);
  });
  // Scaled ten times, the red half covers y from 0 to 20 and the untouched half above it stays
  // transparent.
  EXPECT_EQ(surface.pixelAtPoint({20, 10}), red);
  EXPECT_EQ(surface.pixelAtPoint({20, 30}), clear);
  testing_support::ExpectFaults faults;
  sel::unlockFocus(image);
  // An image of zero size has nothing to draw into, so locking it is a fault, the second after the
  // unmatched unlock.
  sel::lockFocus(rt::make<NSImage>(sel::initWithSize, NSZeroSize));
  EXPECT_EQ(faults.count(), 2u);
}
