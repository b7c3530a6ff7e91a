// The host's start with the real bundle installed: the loader opens the built Deferro.mailbundle
// with dlopen, and its principal class's first message runs the plug-in's bootstrap. A process
// of its own, since a bundle loads once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/MailHost.h"
#include "host/bundles/MVMailBundle.h"
#include "host/classes/HostClasses.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"
#include "tests/startup/AnsweredAlerts.h"
#include "tests/startup/StartupHome.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

using testing_support::logged;

TEST(BundleStartup, AHostActingAs1010LoadsTheBundleWhichHooksInAndStartsItsTimers) {
  testing_support::StartupHome home;
  const double start = home.start;

  auto host = host::startHost(10, home.home.root());
  auto alerts = testing_support::dismissAlerts(start);

  ASSERT_TRUE(host.profile);
  ASSERT_EQ(host.bundles.size(), 1u);
  Class principal = host.bundles[0].principalClass;
  EXPECT_STREQ(rt::className(principal), "VTDFBundle");
  EXPECT_EQ(logged("Loaded Bundle Deferro"), 1u);
  // The plug-in is now a host plug-in, registered with the host.
  EXPECT_EQ(rt::superclassOf(principal), host::hostClass("MVMailBundle"));
  EXPECT_EQ(host::registeredBundles(), std::vector<Class>{principal});
  EXPECT_EQ(logged("WARNING: Could not find a class for MVMailBundle"), 0u);
  // Its defaults and version.
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(sel::integerForKey(defaults, "VTDFDeferroMode"_ns), 1);
  EXPECT_EQ(toUTF8(sel::stringForKey(defaults, "VTDFDeferroVersion"_ns)), "1");
  // Its item, second in the host's Message menu.
  NSMenu* message = sel::submenu(sel::itemAtIndex(sel::mainMenu(host.application), 5));
  EXPECT_EQ(toUTF8(sel::title(message)), "Message");
  EXPECT_EQ(sel::tag(sel::itemAtIndex(message, 1)), 441644);
  // The host's delivery queue passes at the start, and the plug-in's queue timer makes it pass
  // again at 20 s and every 20 s after.
  NSRunLoop::current()->runUntil(start + 45, "kCFRunLoopDefaultMode");
  EXPECT_EQ(logged("Delivery queue: pass 1 over the Outbox"), 1u);
  EXPECT_EQ(logged("Delivery queue: pass 3 over the Outbox"), 1u);
  EXPECT_EQ(logged("Delivery queue: pass 4 over the Outbox"), 0u);

  EXPECT_EQ(alerts->size(), 2u);

  NSApplication::shared()->setDriver(nullptr);
}
