// One running host per mail home, across processes: who holds the home is known to every other
// process without taking anything, and the kernel lets the home go when its holder dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "host/delivery/HomeLock.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(HomeLock, AnotherProcessHoldsTheHomeUntilItDies) {
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::filesystem::create_directories(home + "/Library/Mail");
  host::HomeLock& lock = host::HomeLock::of(home);
  EXPECT_FALSE(lock.runningHost()) << "no lock file yet: nobody runs";
  EXPECT_FALSE(std::filesystem::exists(lock.path())) << "asking must create nothing";

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    auto became = host::HomeLock::of(home).becomeRunningHost();
    bool took = became.ok() && !*became;
    char told = took ? 'y' : 'n';
    [[maybe_unused]] ssize_t written = ::write(ready[1], &told, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char told = 0;
  ASSERT_EQ(::read(ready[0], &told, 1), 1);
  ASSERT_EQ(told, 'y');

  auto holder = lock.runningHost();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->pid, child);
  auto refused = lock.becomeRunningHost();
  ASSERT_TRUE(refused.ok() && *refused);
  EXPECT_EQ((*refused)->pid, child);
  EXPECT_FALSE(lock.isRunningHost());

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(lock.runningHost());
  EXPECT_EQ(lock.becomeRunningHost().value(), std::nullopt) << "a dead holder leaves no stale lock";
  EXPECT_TRUE(lock.isRunningHost());
  EXPECT_FALSE(lock.runningHost()) << "this process is the host; no other one is";
}

}  // namespace
