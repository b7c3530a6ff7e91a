// No crash of the host loses, duplicates or sends early a message: the host is killed with
// SIGKILL at many points while it delivers a thousand messages over the local drop, started
// again each time, and what it leaves is counted after every kill and at the end. Over SMTP the
// same, and the copies the server got are counted: only a kill between the server's reply and
// the journal of accepted messages can make one twice.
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
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/app/MaildirFiles.h"
#include "tests/support/SmtpServer.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int messageCount = 1000;
constexpr double start2027 = 1798761600;  // 2027-01-01T00:00:00Z
constexpr double runLength = 60;          // virtual seconds per start of the host
constexpr int kills = 40;
constexpr int smtpMessageCount = 1000;
constexpr int smtpKills = 45;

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

  // What counts towards a kill: a file landing in Delivered or Sent, a write to the journal of
  // accepted messages (a message accepted, or filed), or the SMTP server's acceptance of a
  // message, just before its reply.
  enum class KillAfter { landings, journalWrites, serverReplies };

  // Starts the host for one run from `from`; kills it once `count` events of `after` have
  // happened (0: lets it finish). Whether it was killed.
  bool runHost(double from, int count, KillAfter after = KillAfter::landings) {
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
    if (after == KillAfter::landings) {
      ::inotify_add_watch(watch, (delivered / "new").c_str(), IN_MOVED_TO);
      ::inotify_add_watch(watch, sent.c_str(), IN_MOVED_TO);
    } else if (after == KillAfter::journalWrites) {
      ::inotify_add_watch(watch, (home + "/Library/Mail").c_str(), IN_MODIFY);
    } else {
      std::ofstream(repliesFile, std::ios::app).close();
      ::inotify_add_watch(watch, repliesFile.c_str(), IN_MODIFY);
    }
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
          if (after == KillAfter::journalWrites &&
              (event->len == 0 || std::string(event->name) != "AcceptedMessages.journal"))
            continue;
          if (count && ++seen == count && !killed) {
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

  // Queues message `i`, to leave at `at` (0: at once).
  void queue(int i, double at) {
    std::string messageId = "<crash-" + std::to_string(i) + "@deferro.test>";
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

  std::string repliesFile;  // the SMTP server's, for KillAfter::serverReplies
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
  for (int i = 0; i < messageCount; ++i) queue(i, i % 2 ? start2027 + ahead(random) : 0);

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

// Message-ID → how many copies the server got.
std::map<std::string, int> copiesAt(const SmtpServer& server) {
  std::map<std::string, int> copies;
  for (const SmtpServer::Message& message : server.received()) {
    std::size_t at = message.data.find("Message-ID: ");
    ++copies[message.data.substr(at + 12, message.data.find("\r\n", at) - at - 12)];
  }
  return copies;
}

// Those it got more than once.
std::map<std::string, int> doubledAt(const SmtpServer& server) {
  std::map<std::string, int> doubled;
  for (const auto& [messageId, count] : copiesAt(server))
    if (count > 1) doubled[messageId] = count;
  return doubled;
}

// Kills after a landing in Sent fall while that message's folders are flushed; kills after a
// write to the journal fall once an acceptance is on record, where a copy would mean that the
// journal did not hold; kills at the server's reply fall in the window that is left, from the
// reply to the journal's flush, or just before it, when the server has the message and the
// host never learns it.
TEST_F(CrashSafety, KilledWhileDeliveringOverSmtpOnlyTheServersReplyWindowCanSendTwice) {
  SmtpServer server;
  ASSERT_FALSE(server.url().empty());
  repliesFile = server.repliesFile();
  ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com --smtp " +
                                     server.url())
                .status,
            0);
  for (int i = 0; i < smtpMessageCount; ++i) queue(i, 0);

  std::mt19937 random(1798761601);
  std::uniform_int_distribution<int> events(1, 50);  // about one of each per message
  struct Kills {
    int made = 0;
    int doubling = 0;  // kills after which the next start sent a message the server had
  };
  std::map<KillAfter, Kills> kills;
  std::optional<KillAfter> lastKill;
  std::size_t doubled = 0;
  double clock = start2027;
  int killed = 0;
  for (int attempt = 0; killed < smtpKills && attempt < 4 * smtpKills; ++attempt) {
    const KillAfter each[] = {KillAfter::landings, KillAfter::journalWrites,
                              KillAfter::serverReplies};
    KillAfter after = each[attempt % 3];
    bool wasKilled = runHost(clock, events(random), after);
    clock += runLength;
    // A copy is sent by the start after the kill that left its message in the Outbox.
    if (std::size_t now = doubledAt(server).size(); now > doubled) {
      if (lastKill) kills[*lastKill].doubling += static_cast<int>(now - doubled);
      doubled = now;
    }
    lastKill.reset();
    if (wasKilled) {
      ++killed;
      ++kills[after].made;
      lastKill = after;
      expectNoneLostOrDoubled("after kill " + std::to_string(killed));
    }
  }
  EXPECT_EQ(killed, smtpKills);
  const double killsEnded = clock;
  while (!fs::is_empty(outbox / "cur") || !fs::is_empty(outbox / "new")) {
    ASSERT_LT(clock, killsEnded + 3600) << "the Outbox never emptied";
    runHost(clock, 0);
    clock += runLength;
    if (std::size_t now = doubledAt(server).size(); now > doubled) {
      if (lastKill) kills[*lastKill].doubling += static_cast<int>(now - doubled);
      doubled = now;
    }
    lastKill.reset();
  }

  expectNoneLostOrDoubled("at the end");
  std::map<std::string, int> copies = copiesAt(server);
  EXPECT_EQ(copies.size(), schedules.size());
  for (const auto& [messageId, at] : schedules) EXPECT_TRUE(copies.count(messageId)) << messageId;
  // A kill leaves at most the one message in its window to be sent again, and only once.
  for (const auto& [messageId, copies] : doubledAt(server)) EXPECT_EQ(copies, 2) << messageId;
  EXPECT_LE(static_cast<int>(doubled), killed);
  auto of = [&](KillAfter after, const char* what) {
    return std::to_string(kills[after].doubling) + " of " + std::to_string(kills[after].made) +
           " kills " + what;
  };
  std::string figure = of(KillAfter::landings, "after a landing in Sent, ") +
                       of(KillAfter::journalWrites, "after a journal write, ") +
                       of(KillAfter::serverReplies, "at the server's reply") +
                       " sent a message twice";
  RecordProperty("doubled", figure);
  std::cout << "over SMTP, " << smtpMessageCount << " messages: " << figure << "\n";
}

}  // namespace
