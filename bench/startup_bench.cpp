// The host's start with the bundle installed beside its start without it. A host starts once per
// process, so every sample is a child process that starts the host once and reports how long
// start-up took; the benchmark's time is the child's own measurement.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/MailHost.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"

namespace fs = std::filesystem;

namespace {

// A mail home with an empty bundles folder, and one with the built bundle in it.
struct Homes {
  fs::path root;
  fs::path bare;
  fs::path withBundle;

  Homes() {
    std::string pattern = (fs::temp_directory_path() / "deferro-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    bare = root / "bare";
    withBundle = root / "with-bundle";
    for (const fs::path& home : {bare, withBundle})
      fs::create_directories(home / "Library/Mail/Bundles");
    fs::create_directory_symlink(DEFERRO_BUNDLE_DIR,
                                 withBundle / "Library/Mail/Bundles/Deferro.mailbundle");
  }
  ~Homes() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

const Homes& homes() {
  static Homes made;
  return made;
}

// Seconds that the child's start took, or a negative number when it failed.
double startInChild(const fs::path& home) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    NSUserDefaults::configure(home.string(), "com.example.mail");
    ProcessSettings::useVirtualClock(700000000.0);
    SystemLog::shared().setMirror({});
    auto begin = std::chrono::steady_clock::now();
    auto host = host::startHost(11, home.string());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!host.profile) seconds = -1;
    [[maybe_unused]] auto written = ::write(channel[1], &seconds, sizeof seconds);
    ::_exit(0);
  }
  ::close(channel[1]);
  double seconds = -1;
  if (pid < 0 || ::read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  ::close(channel[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return seconds;
}

void measureStart(benchmark::State& state, const fs::path& home) {
  for (auto _ : state) {
    double seconds = startInChild(home);
    if (seconds < 0) {
      state.SkipWithError("the host did not start");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// The baseline: classes of the release, the application and its menu bar, an empty bundles folder.
void BM_HostStartWithoutBundle(benchmark::State& state) {
  measureStart(state, homes().bare);
}
// The same with Deferro: dlopen, the bootstrap's hook table, defaults, timers, the menu item.
void BM_HostStartWithBundle(benchmark::State& state) {
  measureStart(state, homes().withBundle);
}

BENCHMARK(BM_HostStartWithoutBundle)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostStartWithBundle)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
