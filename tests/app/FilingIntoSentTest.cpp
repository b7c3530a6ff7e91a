// A message the server accepted is sent once, whatever filing it into Sent meets: a name taken
// there, Sent on another file system, or a filing that fails, which every view of the home then
// shows until a later pass files it without sending it again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/DeferroMail.h"
#include "tests/support/BindMount.h"
#include "tests/support/SmtpServer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* queuedName = "1798761600.M000000Q1P1R1.filing";
constexpr const char* messageBytes =
    "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: Figures\r\n"
    "Message-ID: <figures@example.com>\r\nDate: Thu, 31 Dec 2026 23:00:00 +0000\r\n\r\n"
    "The figures.\r\n";

// A second file system for the tests that need one, or nothing.
bool onAnotherFileSystem(const std::string& here, const std::string& there) {
  struct stat a {
  }, b{};
  return !there.empty() && ::stat(here.c_str(), &a) == 0 && ::stat(there.c_str(), &b) == 0 &&
         a.st_dev != b.st_dev;
}

class FilingIntoSent : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.url().empty());
    ASSERT_EQ(
        deferroMail(scratch, homeOption + "init --address ada@example.com --smtp " + server.url())
            .status,
        0);
    std::ofstream(outbox + "/cur/" + queuedName + ":2,") << messageBytes;
  }

  // Runs the host for `length` from `from` on the virtual clock: a pass every 20 s.
  Outcome run(const std::string& from, const std::string& length) {
    return deferroMail(scratch, homeOption + "--now " + from + " run --for " + length);
  }
  nlohmann::json list(const std::string& mailbox) {
    return nlohmann::json::parse(
        deferroMail(scratch, homeOption + "list " + mailbox + " --json").out);
  }

  // After a run that delivered the queued message: the server has it once, and Sent holds it,
  // seen, under a name that begins with its own, beside `others` other files. Its identifier.
  std::string expectSentOnce(const Outcome& ran, std::size_t others) {
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(server.received().size(), 1u) << ran.out;
    EXPECT_TRUE(fs::is_empty(outbox + "/cur"));
    EXPECT_TRUE(fs::is_empty(sent + "/tmp"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(sent + "/cur")) ++files;
    EXPECT_EQ(files, others + 1);
    nlohmann::json filed = list("sent");
    auto message = std::find_if(filed.begin(), filed.end(),
                                [](const auto& row) { return row["subject"] == "Figures"; });
    if (message == filed.end()) {
      ADD_FAILURE() << "not in Sent";
      return {};
    }
    std::string id = (*message)["id"];
    EXPECT_TRUE(id.starts_with(queuedName)) << id;
    EXPECT_TRUE(fs::exists(sent + "/cur/" + id + ":2,S")) << id;
    EXPECT_EQ(countLines(ran.out, "delivered: " + id + " \"Figures\""), 1u) << ran.out;
    return id;
  }

  SmtpServer server;
  TemporaryFolder scratch;
  TemporaryFolder elsewhere{"/dev/shm"};
  std::string home = scratch.path("home");
  std::string homeOption = "--home '" + home + "' ";
  std::string outbox = home + "/Library/Mail/Local/Outbox.maildir";
  std::string sent = home + "/Library/Mail/Local/Sent.maildir";
};

// Another message already has the name in Sent: this one takes a fresh one, and both stay.
TEST_F(FilingIntoSent, ANameTakenInSentGivesTheMessageAFreshNameThere) {
  std::string other = "From: carol@example.net\r\nSubject: Other\r\n\r\nx";
  std::ofstream(sent + "/cur/" + queuedName + ":2,") << other;
  std::string id = expectSentOnce(run("2027-01-01T00:00:00Z", "3m"), 1);
  EXPECT_NE(id, queuedName);
  EXPECT_EQ(slurp(sent + "/cur/" + queuedName + ":2,"), other);
}

TEST_F(FilingIntoSent, SentOnAnotherFileSystemGetsACopyAndTheOutboxLetsGo) {
  if (!onAnotherFileSystem(home, elsewhere.root())) GTEST_SKIP() << "no second file system";
  for (const char* part : {"cur", "new", "tmp"})
    fs::create_directories(elsewhere.path("Sent.maildir/") + part);
  BindMount mounted(elsewhere.path("Sent.maildir"), sent);
  if (!mounted.mounted()) GTEST_SKIP() << "no right to mount a second file system";
  EXPECT_EQ(expectSentOnce(run("2027-01-01T00:00:00Z", "3m"), 0), queuedName);
}

// Sent's cur/ on another file system than its tmp/: neither a rename nor a copy through tmp/ can
// file the message. The failure is told where every other failed delivery is, and the message is
// not sent again; once Sent is whole again, a pass files it.
TEST_F(FilingIntoSent, AFilingThatFailsIsShownEverywhereAndTheMessageIsNotSentAgain) {
  if (!onAnotherFileSystem(home, elsewhere.root())) GTEST_SKIP() << "no second file system";
  BindMount mounted(elsewhere.root(), sent + "/cur");
  if (!mounted.mounted()) GTEST_SKIP() << "no right to mount a second file system";

  Outcome ran = run("2027-01-01T00:00:00Z", "3m");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(server.received().size(), 1u);
  const std::string failed = std::string("not delivered: ") + queuedName +
                             " \"Figures\": accepted by the server but not filed into Sent: ";
  EXPECT_TRUE(ran.out.find(failed) != std::string::npos) << ran.out;
  EXPECT_TRUE(ran.out.find("; it will not be sent again") != std::string::npos) << ran.out;

  nlohmann::json waiting = list("outbox");
  ASSERT_EQ(waiting.size(), 1u);
  std::string reason = waiting[0]["delivery_failure"];
  EXPECT_TRUE(reason.starts_with("accepted by the server but not filed into Sent: ")) << reason;
  Outcome shown = deferroMail(scratch, homeOption + "show " + std::string(queuedName));
  EXPECT_TRUE(shown.out.find("Not delivered: " + reason) != std::string::npos) << shown.out;
  Outcome status = deferroMail(scratch, homeOption + "status");
  EXPECT_TRUE(status.out.find(reason) != std::string::npos) << status.out;

  mounted.unmount();
  ran = run("2027-01-01T00:10:00Z", "1m");
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_EQ(countLines(ran.out, std::string("delivered: ") + queuedName + " \"Figures\""), 1u)
      << ran.out;
  EXPECT_TRUE(fs::is_empty(outbox + "/cur"));
  EXPECT_TRUE(fs::exists(sent + "/cur/" + std::string(queuedName) + ":2,S"));
  EXPECT_TRUE(list("outbox").empty());
  EXPECT_TRUE(list("sent")[0]["delivery_failure"].is_null());
}

}  // namespace
