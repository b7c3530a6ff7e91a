// No crash of the host loses, duplicates or sends early a message: the host is killed with
// SIGKILL at many points while it delivers a thousand messages over the local drop, started
// again each time, and what it leaves is counted after every kill and at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/app/MaildirFiles.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int messageCount = 1000;
constexpr double start2027 = 1798761600;  // 2027-01-01T00:00:00Z
constexpr double runLength = 60;          // virtual seconds per start of the host
constexpr int kills = 40;

std::string mailDateUTC(double since1970) {
  std::time_t seconds = static_cast<std::time_t>(since1970);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", std::gmtime(&seconds));
  return text;
}

// Message-ID → how many files carry it, over the messages of `folders`.
std::map<std::string, int> messagesIn(std::initializer_list<fs::path> folders) {
  std::map<std::string, int> found;
  for (const fs::path& folder : folders) {
    std::error_code ignored;
    for (const auto& file : fs::directory_iterator(folder, ignored))
      ++found[messageIdOf(file.path())];
  }
  return found;
}

class CrashSafety : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com").status,
              0);
    for (const char* sub : {"new", "cur", "tmp"}) fs::create_directories(delivered / sub);
  }

  // Starts the host for one run from `from`; kills it once `deliveries` files have landed in
  // Delivered or Sent (0: lets it finish). Whether it was killed.
  bool runHost(double from, int deliveries) {
    std::string homeArgument = home, now = isoUTC(from), until = isoUTC(from + runLength);
    std::vector<const char*> argv{DEFERRO_MAIL_PROGRAM,
                                  "--home",
                                  homeArgument.c_str(),
                                  "--now",
                                  now.c_str(),
                                  "run",
                                  "--until",
                                  until.c_str(),
                                  nullptr};
    int watch = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watch, (delivered / "new").c_str(), IN_MOVED_TO);
    ::inotify_add_watch(watch, sent.c_str(), IN_MOVED_TO);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    EXPECT_EQ(
        ::posix_spawn(&child, argv[0], &files, nullptr, const_cast<char**>(argv.data()), environ),
        0);
    posix_spawn_file_actions_destroy(&files);
    int exited = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    bool killed = false;
    int seen = 0;
    // Waits for file events or the end of the child, never for a time.
    for (bool running = true; running;) {
      pollfd waits[2] = {{watch, POLLIN, 0}, {exited, POLLIN, 0}};
      ::poll(waits, 2, -1);
      if (waits[0].revents & POLLIN) {
        alignas(inotify_event) char events[4096];
        ssize_t length = ::read(watch, events, sizeof events);
        for (char* at = events; at < events + length;) {
          auto* event = reinterpret_cast<inotify_event*>(at);
          at += sizeof(inotify_event) + event->len;
          if (deliveries && ++seen == deliveries && !killed) {
            ::kill(child, SIGKILL);
            killed = true;
          }
        }
      }
      if (waits[1].revents & POLLIN) running = false;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(exited);
    ::close(watch);
    if (!killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return killed;
  }

  // Every message is in exactly one of the Outbox and Sent, once; none was dropped twice.
  void expectNoneLostOrDoubled(const std::string& when) {
    auto waiting = messagesIn({outbox / "cur", outbox / "new"});
    auto gone = messagesIn({sent});
    for (const auto& [messageId, at] : schedules) {
      int copies = (waiting.count(messageId) ? waiting[messageId] : 0) +
                   (gone.count(messageId) ? gone[messageId] : 0);
      EXPECT_EQ(copies, 1) << messageId << " " << when;
    }
    for (const auto& [messageId, files] : messagesIn({delivered / "new"}))
      EXPECT_EQ(files, 1) << messageId << " " << when;
  }

  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  fs::path outbox = home + "/Library/Mail/Local/Outbox.maildir";
  fs::path sent = home + "/Library/Mail/Local/Sent.maildir/cur";
  fs::path delivered = home + "/Delivered";
  std::map<std::string, double> schedules;  // Message-ID → its time; 0 for none
};

TEST_F(CrashSafety, KilledWhileDeliveringAThousandMessagesNoneIsLostDoubledOrEarly) {
  std::mt19937 random(1798761600);
  std::uniform_int_distribution<int> ahead(30, 600);
  for (int i = 0; i < messageCount; ++i) {
    std::string messageId = "<crash-" + std::to_string(i) + "@deferro.test>";
    double at = i % 2 ? start2027 + ahead(random) : 0;
    std::ofstream message(
        outbox / "cur" /
        (std::to_string(static_cast<long>(start2027)) + ".C" + std::to_string(i) + ".crash:2,"));
    message << "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: number " << i
            << "\r\nMessage-ID: " << messageId << "\r\n";
    if (at)
      message << "Date: " << mailDateUTC(at) << "\r\nDeferroDate: " << mailDateUTC(at) << "\r\n";
    else
      message << "Date: " << mailDateUTC(start2027 - 60) << "\r\n";
    message << "\r\nNumber " << i << ".\r\n";
    schedules[messageId] = at;
  }

  std::uniform_int_distribution<int> landings(1, 60);
  double clock = start2027;
  int killed = 0;
  for (int attempt = 0; killed < kills && attempt < 4 * kills; ++attempt) {
    if (runHost(clock, landings(random))) {
      ++killed;
      expectNoneLostOrDoubled("after kill " + std::to_string(killed));
    }
    clock += runLength;
  }
  EXPECT_EQ(killed, kills);
  // Then starts that are left alone, until every schedule has come.
  while (!fs::is_empty(outbox / "cur") || !fs::is_empty(outbox / "new")) {
    ASSERT_LT(clock, start2027 + 3 * 3600) << "the Outbox never emptied";
    runHost(clock, 0);
    clock += runLength;
  }

  expectNoneLostOrDoubled("at the end");
  auto dropped = messagesIn({delivered / "new"});
  EXPECT_EQ(dropped.size(), schedules.size());
  for (const auto& file : fs::directory_iterator(delivered / "new")) {
    double at = schedules[messageIdOf(file.path())];
    if (at) {
      EXPECT_GE(modificationTime(file.path()), at - 5) << file.path();
    }
  }
}

}  // namespace
