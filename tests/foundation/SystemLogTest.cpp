// The system log: formatted lines kept in order, mirrored, and whole under concurrent writers.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"

// Writes through the logging call and reads the lines back from the one shared log, first from a
// single thread with a mirror set, then from several at once. Because the log outlives each test,
// both clear it before and after.
TEST(SystemLog, NSLogFormatsOneLineAndMirrorsIt) {
  SystemLog& log = SystemLog::shared();
  log.clear();
  std::vector<std::string> mirrored;
  auto previous = log.setMirror([&](std::string_view line) { mirrored.emplace_back(line); });
  NSLog("WARNING: Could not find a class for %@", "MessageViewer"_ns);
  NSLog("Loaded Bundle Deferro");
  // The mirror holds a reference to a local vector, so it must be taken out before the test
  // returns.
  log.setMirror(previous);
  NSLog("not mirrored");

  EXPECT_EQ(log.lines(), (std::vector<std::string>{"WARNING: Could not find a class for MessageViewer",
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
