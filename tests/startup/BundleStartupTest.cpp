// The host's start with the real bundle installed: the loader opens the built Deferro.mailbundle
// with dlopen, and its principal class's first message runs the plug-in's bootstrap. A process
// of its own, since a bundle loads once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/MailBundleLoader.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"
#include "tests/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

std::size_t logged(const std::string& line) {
  std::size_t n = 0;
  for (const auto& l : SystemLog::shared().lines()) n += l == line;
  return n;
}

}  // namespace

TEST(BundleStartup, TheInstalledBundleLoadsAndBootstrapsWithItsOwnResources) {
  TemporaryFolder home;
  NSUserDefaults::configure(home.root(), "com.example.mail");
  SystemVersion::setMinor(10);
  fs::path bundles = home.path("Library/Mail/Bundles");
  fs::create_directories(bundles);
  fs::create_directory_symlink(DEFERRO_BUNDLE_DIR, bundles / "Deferro.mailbundle");
  SystemLog::shared().clear();

  auto loaded = host::loadMailBundles(bundles.string());

  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_STREQ(rt::className(loaded[0].principalClass), "VTDFBundle");
  EXPECT_EQ(logged("Loaded Bundle Deferro"), 1u);
  // This host has none of the mail classes yet: the bootstrap reports them and goes on.
  EXPECT_EQ(logged("WARNING: Could not find a class for MVMailBundle"), 1u);
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  EXPECT_EQ(sel::integerForKey(defaults, "VTDFDeferroMode"_ns), 1);
  EXPECT_EQ(toUTF8(sel::stringForKey(defaults, "VTDFDeferroVersion"_ns)), "1");
  NSUserDefaults::configure("", "");
}
