// The system log: formatted lines kept in order, mirrored, and whole under concurrent writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TemporaryFolder.h"

TEST(SystemLog, NSLogFormatsOneLineAndMirrorsIt) {
  SystemLog& log = SystemLog::shared();
  log.clear();
  std::vector<std::string> mirrored;
  auto previous = log.setMirror([&](std::string_view line) { mirrored.emplace_back(line); });
  NSLog("WARNING: Could not find a class for %@", "MessageViewer"_ns);
  NSLog("Loaded Bundle Deferro");
  log.setMirror(previous);
  NSLog("not mirrored");

  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"WARNING: Could not find a class for MessageViewer",
                                      "Loaded Bundle Deferro", "not mirrored"}));
  EXPECT_EQ(mirrored, (std::vector<std::string>{"WARNING: Could not find a class for MessageViewer",
                                                "Loaded Bundle Deferro"}));
  log.clear();
  EXPECT_TRUE(log.lines().empty());
}

TEST(SystemLog, ConcurrentWritersLoseNoLine) {
  SystemLog& log = SystemLog::shared();
  log.clear();
  constexpr int threads = 4, perThread = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < perThread; ++i) NSLog("writer %d line %d", t, i);
    });
  for (auto& w : writers) w.join();
  auto lines = log.lines();
  // Four writers of 200 give 800 different texts, and a lost line lowers the count. Order between
  // threads is left open.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), threads * perThread);
  log.clear();
}

// A log file reads as the platform's does: each line stamped with the time on the process's
// clock in its zone and the process; private to the user; rotated before it grows past its limit,
// keeping three old files, also when two writers share it.
TEST(SystemLog, TheLogFileIsStampedPrivateAndRotated) {
  TemporaryFolder folder;
  ProcessSettings::useVirtualClock(794134800.25);  // 2026-03-02 09:00:00.250 UTC
  ProcessSettings::setDefaultTimeZoneName("Europe/Berlin");
  const std::string path = folder.path("Mail.log");
  auto first = SystemLog::fileMirror(path, "Mail", 200);
  auto second = SystemLog::fileMirror(path, "Mail", 200);
  ASSERT_TRUE(first && second);
  first("Loaded Bundle Deferro");
  const std::string stamp = "2026-03-02 10:00:00.250 Mail[" + std::to_string(::getpid()) + "] ";
  std::ifstream read(path);
  std::string line;
  std::getline(read, line);
  EXPECT_EQ(line, stamp + "Loaded Bundle Deferro");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // 20 lines of about 45 bytes from both writers: four fit in 200 bytes, so the file rotates
  // five times and only the three newest old files stay.
  for (int n = 0; n < 20; ++n) (n % 2 ? first : second)("line " + std::to_string(100 + n));
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"Mail.log", "Mail.log.1", "Mail.log.2", "Mail.log.3"}));
  for (const char* name : {"Mail.log", "Mail.log.1", "Mail.log.2", "Mail.log.3"}) {
    std::ifstream file(folder.path(name));
    std::size_t lines = 0, size = 0;
    for (std::string l; std::getline(file, l); ++lines) {
      EXPECT_TRUE(l.starts_with(stamp)) << name << ": " << l;
      size += l.size() + 1;
    }
    EXPECT_LE(size, 200u) << name;
    EXPECT_GE(lines, 1u) << name;
  }
  std::ifstream newest(path);
  std::string last;
  for (std::string l; std::getline(newest, l);) last = l;
  EXPECT_EQ(last, stamp + "line 119");
  ProcessSettings::restoreSystemDefaults();
}

// A log that does not keep its lines still mirrors every one of them.
TEST(SystemLog, ALogThatKeepsNoLinesStillMirrorsThem) {
  SystemLog& log = SystemLog::shared();
  std::vector<std::string> mirrored;
  auto previous = log.setMirror([&](std::string_view line) { mirrored.emplace_back(line); });
  log.setKeepsLines(false);
  NSLog("Delivery queue: pass %d over the Outbox", 1);
  log.setKeepsLines(true);
  log.setMirror(previous);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(mirrored, std::vector<std::string>{"Delivery queue: pass 1 over the Outbox"});
}
