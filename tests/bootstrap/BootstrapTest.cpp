// The bootstrap, in a process of its own: the principal class's first message runs it, and only
// the first. The host is a stand-in with the two classes start-up needs (the plug-in base class
// and the delivery queue); every other host class is missing, which the hook table survives.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFBundle.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/MenuBars.h"
#include "tests/support/TemporaryFolder.h"

using testing_support::logged;

using testing_support::menuBar;

namespace {

std::vector<Class> registered;
std::vector<double> queuePasses;

void registerBundle(Class self, SEL) {
  registered.push_back(self);
}
void resetStateAndReprocessQueue(id, SEL) {
  queuePasses.push_back(Clock::now());
}
id sharedDeliveryQueue(Class self, SEL) {
  static id queue = sel::new_(self);
  return queue;
}

void defineStandInHost() {
  rt::ClassBuilder<NSObject>("MVMailBundle", NSObject::classObject())
      .classMethod<&registerBundle>(sel::registerBundle);
  rt::ClassBuilder<NSObject>("DeliveryQueue", NSObject::classObject())
      .classMethod<&sharedDeliveryQueue>(sel::sharedDeliveryQueue)
      .method<&resetStateAndReprocessQueue>(sel::resetStateAndReprocessQueue);
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

const char* plist(const char* body) {
  static std::string text;
  text = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)") +
         body + "</dict></plist>\n";
  return text.c_str();
}

// A bundle with a version and a defaults resource, as the installed one has.
std::string makeBundle(const TemporaryFolder& folder) {
  std::string root = folder.path("Deferro.mailbundle");
  std::filesystem::create_directories(root + "/Contents/Resources");
  write(root + "/Contents/Info.plist", plist("<key>CFBundleName</key><string>Deferro</string>"
                                             "<key>CFBundleVersion</key><string>42</string>"));
  write(root + "/Contents/Resources/DeferroDefaults.plist",
        plist("<key>VTDFDeferroMode</key><integer>1</integer>"
              "<key>VTDFDeferroSpecialTime</key><date>2001-01-01T09:00:00Z</date>"));
  return root;
}

}  // namespace

TEST(Bootstrap, TheFirstMessageRunsItOnceAndTheTimersFollow) {
  TemporaryFolder home;
  NSUserDefaults::configure(home.root(), "com.example.mail");
  const double start = 700000000.0;
  ProcessSettings::useVirtualClock(start);
  ProcessSettings::setDefaultTimeZoneName("Europe/Berlin");
  SystemVersion::setMinor(10);
  defineStandInHost();
  auto bar = menuBar();
  NSApplication::shared()->setMainMenu(bar);
  VTDFSetLocalizationBundle(
      sel::bundleWithPath(NSBundle::classObject(), NSString::make(makeBundle(home))));
  Class principal = rt::lookUpClass("VTDFBundle");

  EXPECT_FALSE(sel::hasPreferencesPanel(principal));
  // A second initialize, as a subclass's would be, changes nothing.
  sel::initialize(principal);

  EXPECT_EQ(rt::superclassOf(principal), rt::lookUpClass("MVMailBundle"));
  EXPECT_EQ(registered, std::vector<Class>{principal});
  EXPECT_EQ(logged("Loaded Bundle Deferro"), 1u);
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(sel::integerForKey(defaults, "VTDFDeferroMode"_ns), 1);
  // The resource's nine in the morning is nine in the user's zone (CET on that day), not in UTC.
  auto* nine = rt::dynamicCast<NSDate>(defaults->objectForKey("VTDFDeferroSpecialTime"_ns));
  ASSERT_TRUE(nine);
  EXPECT_EQ(nine->timeIntervalSinceReferenceDate(), 8 * 3600.0);
  EXPECT_EQ(toUTF8(sel::stringForKey(defaults, VTDFDeferroVersionKey)), "42");
  NSMenu* messageMenu = sel::submenu(sel::itemAtIndex(bar, 5));
  ASSERT_EQ(sel::numberOfItems(messageMenu), 3);
  EXPECT_EQ(sel::tag(sel::itemAtIndex(messageMenu, 1)), 441644);
  // The host classes that this stand-in lacks are reported, and start-up went on past them.
  EXPECT_EQ(logged("WARNING: Could not find a class for MailApp"), 2u);

  // The queue timer first fires 20 seconds after start, then every 20 seconds. The update check
  // fires once, 10 seconds after start; this home has no Mail Plugin Manager, so it asks.
  auto driver = std::make_shared<UIDriver>();
  driver->then(UIDriver::clicking("Cancel"_ns));
  NSApplication::shared()->setDriver(driver);
  NSRunLoop::current()->runUntil(start + 50, "kCFRunLoopDefaultMode");
  ASSERT_EQ(queuePasses.size(), 2u);
  EXPECT_DOUBLE_EQ(queuePasses[0] - start, 20.0);
  EXPECT_DOUBLE_EQ(queuePasses[1] - start, 40.0);
  EXPECT_EQ(logged("[VTDeferroPluginDelegate checkForUpdate] Macro(MPTLaunchCommandForBundle): "
                   "ERROR in MPTLaunchCommandForBundle() Macro: MailPluginTool application "
                   "wasn't found anywhere"),
            1u);
  EXPECT_EQ(driver->pendingSteps(), 0u);
  NSApplication::shared()->setDriver(nullptr);

  VTDFSetLocalizationBundle(nil);
  NSApplication::shared()->setMainMenu(nullptr);
  NSUserDefaults::configure("", "");
  ProcessSettings::restoreSystemDefaults();
}
