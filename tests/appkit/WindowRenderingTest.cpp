// Windows drawn as a person would see them: title bar, toolbar with its items' tinted images
// and labels, and the content view tree, at one and two pixels per point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

namespace {

// A content view that is red all over.
struct RedView : NSView {
  DEFERRO_OBJECT(RedView, NSView);
  void drawRect(NSRect) {
    sel::setFill(sel::redColor(NSColor::classObject()));
    NSRectFill(sel::bounds(this));
  }
};

// Offers one item, "Later", whose image is a solid 20×20 template square, or nothing.
struct RenderedToolbarOwner : NSObject {
  DEFERRO_OBJECT(RenderedToolbarOwner, NSObject);
  BOOL enabled = YES;
  id defaults(id) {
    return rt::autoreleaseObject(
        NSArray::make({NSToolbarFlexibleSpaceItemIdentifier, "Later"_ns}).leak());
  }
  id item(id, id identifier, BOOL) {
    auto made = rt::make<NSToolbarItem>(sel::initWithItemIdentifier, identifier);
    sel::setLabel(made, "Later"_ns);
    auto image = rt::make<NSImage>(sel::initWithSize, NSMakeSize(20, 20));
    sel::lockFocus(image);
    NSRectFill(NSMakeRect(0, 0, 20, 20));
    sel::unlockFocus(image);
    sel::setTemplate(image, YES);
    sel::setImage(made, image.get());
    sel::setEnabled(made, enabled);
    return rt::autoreleaseObject(made.leak());
  }
};

struct Window {
  rt::Ref<NSWindow> window = rt::make<NSWindow>();
  rt::Ref<RenderedToolbarOwner> owner = rt::make<RenderedToolbarOwner>();
  rt::Ref<NSToolbar> toolbar = rt::make<NSToolbar>(sel::initWithIdentifier, "Compose"_ns);
  explicit Window(BOOL enabled = YES) {
    owner->enabled = enabled;
    sel::setTitle(window, "New Message"_ns);
    sel::setContentView(window, control_tests::makeView<RedView>(NSMakeRect(0, 0, 300, 100)).get());
    sel::setDelegate(toolbar, owner.get());
    sel::setToolbar(window, toolbar.get());
  }
};

// The darkest pixel of the rectangle (in points from the bottom left), as its grey level.
int darkest(const appkit::ImageSurface& surface, NSRect rect) {
  int level = 255;
  for (CGFloat y = NSMinY(rect); y < NSMaxY(rect); y += 1 / surface.scale())
    for (CGFloat x = NSMinX(rect); x < NSMaxX(rect); x += 1 / surface.scale()) {
      appkit::RGBA8 p = surface.pixelAtPoint({x, y});
      level = std::min<int>(level, p.green);
    }
  return level;
}

}  // namespace

DEFERRO_IMPLEMENT(RedView, NSView) {
  c.method<&RedView::drawRect>(sel::drawRect);
}
DEFERRO_IMPLEMENT(RenderedToolbarOwner, NSObject) {
  c.method<&RenderedToolbarOwner::defaults>(sel::toolbarDefaultItemIdentifiers)
      .method<&RenderedToolbarOwner::item>(
          sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar);
}

TEST(WindowRendering, AWindowWithAToolbarAtOneAndTwoPixelsPerPoint) {
  Window compose;
  CGFloat chrome = appkit::titleBarHeight + appkit::toolbarHeight(compose.window.get());
  EXPECT_GT(appkit::toolbarHeight(compose.window.get()), 32);
  for (double scale : {1.0, 2.0}) {
    appkit::ImageSurface surface = appkit::renderWindow(compose.window.get(), scale);
    EXPECT_EQ(surface.pixelWidth(), 300 * scale);
    EXPECT_EQ(surface.pixelHeight(), (100 + chrome) * scale);
    // The content below, red; the title bar above it, light grey.
    EXPECT_EQ(surface.pixelAtPoint({150, 50}), (appkit::RGBA8{255, 0, 0, 255}));
    appkit::RGBA8 bar = surface.pixelAtPoint({150, 100 + chrome - 3});
    EXPECT_GT(bar.green, 200);
    EXPECT_EQ(bar.red, bar.blue);
    // The item sits at the right, after the flexible space, its square tinted dark grey and
    // its label under it.
    NSRect toolbar = NSMakeRect(0, 100, 300, chrome - appkit::titleBarHeight);
    EXPECT_NEAR(darkest(surface, NSMakeRect(250, NSMidY(toolbar) + 4, 40, 10)), 85, 3);
    EXPECT_LT(darkest(surface, NSMakeRect(250, 102, 50, 14)), 60);   // black text
    EXPECT_GT(darkest(surface, NSMakeRect(10, 102, 150, 30)), 180);  // nothing at the left
  }
  auto path = std::filesystem::temp_directory_path() /
              ("window-rendering-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(appkit::writePNG(appkit::renderWindow(compose.window.get(), 2), path.string()));
  std::filesystem::remove(path);
}

TEST(WindowRendering, ADisabledItemIsGreyAndTheDisplayModeDecidesWhatShows) {
  Window disabled(NO);
  CGFloat chrome = appkit::titleBarHeight + appkit::toolbarHeight(disabled.window.get());
  NSRect icon = NSMakeRect(250, 100 + (chrome - appkit::titleBarHeight) / 2 + 4, 40, 10);
  NSRect label = NSMakeRect(250, 102, 50, 14);
  appkit::ImageSurface surface = appkit::renderWindow(disabled.window.get());
  EXPECT_GT(darkest(surface, icon), 110);
  EXPECT_GT(darkest(surface, label), 100);

  Window iconsOnly;
  sel::setDisplayMode(iconsOnly.toolbar, NSToolbarDisplayModeIconOnly);
  CGFloat iconsOnlyHeight = appkit::toolbarHeight(iconsOnly.window.get());
  sel::setDisplayMode(iconsOnly.toolbar, NSToolbarDisplayModeLabelOnly);
  EXPECT_LT(appkit::toolbarHeight(iconsOnly.window.get()), iconsOnlyHeight);
  surface = appkit::renderWindow(iconsOnly.window.get());
  EXPECT_LT(darkest(surface, NSMakeRect(250, 102, 50, 14)), 60);  // the label only

  sel::setVisible(iconsOnly.toolbar, NO);
  EXPECT_EQ(appkit::renderWindow(iconsOnly.window.get()).pixelHeight(),
            100 + appkit::titleBarHeight);
}
