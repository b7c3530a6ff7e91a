// A mail home for one start of the host in a test: its defaults domain, a virtual clock, the
// built bundle copied into its bundles folder (the host loads no bundle through a link), and an
// empty log. Put back when it goes.
#pragma once

#include <filesystem>
#include <string>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TemporaryFolder.h"

namespace testing_support {

struct StartupHome {
  static constexpr double start = 700000000.0;

  TemporaryFolder home;
  std::string bundles = home.path("Library/Mail/Bundles");

  StartupHome() {
    NSUserDefaults::configure(home.root(), "com.example.mail");
    ProcessSettings::useVirtualClock(start);
    std::filesystem::create_directories(bundles);
    std::filesystem::copy(DEFERRO_BUNDLE_DIR, std::filesystem::path(bundles) / "Deferro.mailbundle",
                          std::filesystem::copy_options::recursive);
    SystemLog::shared().clear();
  }
  ~StartupHome() {
    NSUserDefaults::configure("", "");
    ProcessSettings::restoreSystemDefaults();
  }
  StartupHome(const StartupHome&) = delete;
  StartupHome& operator=(const StartupHome&) = delete;
};

}  // namespace testing_support
