// What the tests of the schedule dialog, the commands and the toolbar item share: the plug-in's
// shipped resources as a bundle with a version, a fixture that asks through the real nib with a
// UI driver on a virtual clock, and small stand-ins for the host's compose classes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/runtime/Objc.h"
#include "tests/foundation/TimeTesting.h"

struct NSBundle;

namespace testing_support {

// The version the shipped bundle's Info.plist is given here, and the text it makes.
inline constexpr const char* shippedShortVersion = "2.5";
inline constexpr const char* shippedBuildVersion = "250";
inline constexpr const char* shippedVersionText = "2.5 (250)";

// The plug-in's resources as shipped, with an Info.plist, in a folder made once per process.
NSBundle* shippedPluginBundle();

// The views of the window's tree of class T (or a subclass), breadth first.
template <class T>
std::vector<T*> viewsOf(NSWindow* window);

// Seconds since the reference date of a date, or NaN for nil.
double instantOf(id date);

// A fresh, in-memory user defaults with the bundle's registered defaults; the shipped bundle as
// the main bundle (where the nib is found) and as the plug-in's own; English; the virtual clock
// at `start`; a UI driver; and a key compose window to show the sheets over.
class ScheduleTest : public time_testing::SettingsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  UIDriver& driver() { return *driver_; }
  // The user default `key`, as stored.
  id stored(const char* key);
  void store(const char* key, id value);
  void storeInteger(const char* key, NSInteger value);

  static constexpr double start = 449057712.25;  // Thursday 2015-03-26 10:15:12.25 UTC

  rt::AutoreleasePool pool_;
  std::shared_ptr<UIDriver> driver_;
  rt::Ref<NSWindow> composeWindow;
};

}  // namespace testing_support

namespace testing_support {

template <class T>
std::vector<T*> viewsOf(NSWindow* window) {
  std::vector<T*> found;
  std::vector<id> pending = {sel::contentView(window)};
  for (std::size_t next = 0; next < pending.size(); ++next) {
    if (auto* view = rt::dynamicCast<T>(pending[next])) found.push_back(view);
    for (id subview : appkit::elementsOf(sel::subviews(pending[next]))) pending.push_back(subview);
  }
  return found;
}

}  // namespace testing_support
