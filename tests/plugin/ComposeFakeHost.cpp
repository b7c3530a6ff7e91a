#include "tests/plugin/ComposeFakeHost.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/appkit/NSApplication.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

const fs::path shippedResources =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "plugin/resources/Resources";

std::string infoPlist() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>CFBundleIdentifier</key><string>com.example.deferro.tests</string>"
             "<key>CFBundleShortVersionString</key><string>") +
         shippedShortVersion + "</string><key>CFBundleVersion</key><string>" +
         shippedBuildVersion + "</string></dict></plist>\n";
}

}  // namespace

NSBundle* shippedPluginBundle() {
  static TemporaryFolder folder;
  static NSBundle* bundle = [] {
    fs::copy(shippedResources, folder.root(), fs::copy_options::recursive);
    std::ofstream(folder.path("Info.plist")) << infoPlist();
    return NSBundle::bundleWithPath(folder.root());
  }();
  return bundle;
}

double instantOf(id date) {
  return date ? sel::timeIntervalSinceReferenceDate(date) : NAN;
}

void ScheduleTest::SetUp() {
  ProcessSettings::setPreferredLanguages({"en"});
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
  ProcessSettings::useVirtualClock(start);
  NSUserDefaults::configure("", "");
  NSBundle* bundle = shippedPluginBundle();
  NSBundle::setMainBundlePath(toUTF8(bundle->bundlePath()));
  VTDFSetLocalizationBundle(bundle);
  NSString* defaultsPath = bundle->pathForResource("DeferroDefaults"_ns, "plist"_ns);
  sel::registerDefaults(NSUserDefaults::standardUserDefaults(),
                        sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), defaultsPath));

  driver_ = std::make_shared<UIDriver>();
  NSApplication::shared()->setDriver(driver_);
  composeWindow = rt::make<NSWindow>();
  sel::setTitle(composeWindow, "New Message"_ns);
  sel::makeKeyAndOrderFront(composeWindow, nil);
}

void ScheduleTest::TearDown() {
  sel::orderOut(composeWindow, nil);
  NSApplication::shared()->setDriver(nullptr);
  VTDFSetLocalizationBundle(nil);
  NSBundle::setMainBundlePath("");
  NSUserDefaults::configure("", "");
  time_testing::SettingsTest::TearDown();
}

id ScheduleTest::stored(const char* key) {
  return sel::objectForKey(NSUserDefaults::standardUserDefaults(), NSString::make(key).get());
}

void ScheduleTest::store(const char* key, id value) {
  sel::setObject_forKey(NSUserDefaults::standardUserDefaults(), value,
                        NSString::make(key).get());
}

void ScheduleTest::storeInteger(const char* key, NSInteger value) {
  sel::setInteger_forKey(NSUserDefaults::standardUserDefaults(), value,
                         NSString::make(key).get());
}

}  // namespace testing_support
