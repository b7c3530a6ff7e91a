// Real mail programs handing their messages to deferro-mail sendmail, as people set them up:
// neomutt with `set sendmail`, and git send-email with --sendmail-cmd. Each message reaches the
// loopback SMTP server with the envelope its program gave, Bcc left out of what is transmitted;
// a scheduled one waits in the Outbox with its label until the host sends it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/support/SmtpServer.h"

namespace {

using Addresses = std::vector<std::string>;

// The braces group the check, so the redirection silences all of it even when it holds several
// commands. A program that is absent makes the shell exit nonzero, which gives false.
bool installed(const std::string& check) {
  return std::system(("{ " + check + "; } >/dev/null 2>&1").c_str()) == 0;
}

// Each test gets its own server and home. Commands take the same fixed `now`, so a relative time
// such as in:1h has one exact answer, and time passes only as far as runUntil takes it.
class MailClients : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.url().empty());
    ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com --smtp " +
                                       server.url())
                  .status,
              0);
  }
  // The command a mail program runs as its sendmail, on the test's home and clock.
  std::string sendmailCommand(const std::string& options = "") const {
    // The paths stand unquoted because callers wrap the whole string in quotes of their own, so
    // neither path may hold a space. `options` must begin with a space.
    return std::string(DEFERRO_MAIL_PROGRAM) + " --home " + home + " --now " + now + " sendmail" +
           options;
  }
  // Runs a shell command line in the scratch folder, with the folder as HOME; its status.
  int shell(const std::string& line) const {
    // The cd lets callers name rc, body or patches by relative paths. Appending keeps the output
    // of earlier commands for the failure message.
    std::string command = "cd '" + scratch.root() + "' && HOME='" + scratch.root() +
                          "' GIT_CONFIG_NOSYSTEM=1 " + line + " >>'" + scratch.path("log.txt") +
                          "' 2>&1";
    int status = std::system(command.c_str());
    // A shell that a signal ended gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string log() const { return slurp(scratch.path("log.txt")); }
  nlohmann::json outbox() {
    Outcome listed =
        deferroMail(scratch, "--home '" + home + "' --now " + now + " list outbox --json");
    // parse throws on text that is not JSON, so a list command that prints none fails the test
    // here.
    return nlohmann::json::parse(listed.out);
  }
  void runUntil(const std::string& until) {
    // A failed ASSERT leaves only this helper; the test goes on to its next check.
    ASSERT_EQ(
        deferroMail(scratch, "--home '" + home + "' --now " + now + " run --until " + until).status,
        0);
  }

  SmtpServer server;
  TemporaryFolder scratch;
  // Built from `scratch`, so it must be declared after it: members are initialised in declaration
  // order.
  std::string home = scratch.path("home");
  std::string now = "2026-03-02T09:00:00Z";
};

TEST_F(MailClients, NeomuttSendsThroughSendmailAndSchedulesByTheDeferroLaterHeader) {
  if (!installed("neomutt -v"))
    GTEST_SKIP() << "neomutt is not installed (scripts/install-deps.sh)";
  // An empty record and copy=no keep neomutt from saving a sent copy of its own.
  std::ofstream(scratch.path("rc")) << "set sendmail=\"" << sendmailCommand() << "\"\n"
                                    << "set from=\"Ada <ada@example.com>\"\nset use_from=yes\n"
                                    << "set record=\"\"\nset copy=no\n";
  std::ofstream(scratch.path("body")) << "Bob, the minutes.\n";
  ASSERT_EQ(shell("neomutt -n -F rc -s Minutes -b carol@example.net -- bob@example.org <body"), 0)
      << log();
  // What a person writes at the top of the message with edit_headers, given as neomutt's draft.
  std::ofstream(scratch.path("draft")) << "To: bob@example.org\nSubject: Agenda\n"
                                       << "Deferro-Later: in:1h\n\n";
  ASSERT_EQ(shell("neomutt -n -F rc -H draft <body"), 0) << log();

  // No `run` has been started yet: the plain message went out through sendmail itself, and the
  // scheduled one must not be here.
  auto received = server.received();
  ASSERT_EQ(received.size(), 1u) << log();
  EXPECT_EQ(received[0].from, "ada@example.com");
  EXPECT_EQ(received[0].recipients, (Addresses{"bob@example.org", "carol@example.net"}));
  // Carol may appear in the envelope only, so her name is searched for in the headers and body
  // alike.
  EXPECT_EQ(received[0].data.find("carol"), std::string::npos) << received[0].data;
  EXPECT_NE(received[0].data.find("Subject: Minutes"), std::string::npos);

  auto waiting = outbox();
  ASSERT_EQ(waiting.size(), 1u) << log();
  EXPECT_EQ(waiting[0]["subject"], "Agenda");
  // 09:00 on the test's clock plus in:1h.
  EXPECT_EQ(waiting[0]["deferro_date"], "Mon, 2 Mar 2026 10:00:00 +0000");
  // Ten o'clock's face.
  EXPECT_EQ(waiting[0]["date_column"].get<std::string>().rfind("\U0001F559\u00A0", 0), 0u)
      << waiting[0]["date_column"];

  // One minute past the due time of 10:00.
  runUntil("2026-03-02T10:01:00Z");
  received = server.received();
  // The server's list still holds the first message, so the scheduled one is at index 1.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].recipients, Addresses{"bob@example.org"});
  EXPECT_EQ(received[1].data.find("Deferro-"), std::string::npos) << received[1].data;
  EXPECT_NE(received[1].data.find("Bob, the minutes."), std::string::npos);
}

TEST_F(MailClients, GitSendEmailSendsAPatchAndSchedulesOneWithLater) {
  // send-email is often packaged apart from git, so the subcommand itself is tried; --dump-aliases
  // exits without sending.
  if (!installed("git send-email --dump-aliases"))
    GTEST_SKIP() << "git send-email is not installed (scripts/install-deps.sh)";
  std::string git = "git -c user.name=Ada -c user.email=ada@example.com ";
  // Two commits give patches 1/2 and 2/2, with file names made from their subjects. The lines
  // "one" and "two" tell them apart later.
  ASSERT_EQ(shell("git init -q repo && cd repo && echo one >file && " + git + "add file && " + git +
                  "commit -qm 'Add a file' && echo two >>file && " + git +
                  "commit -qam 'Grow the file' && " + git + "format-patch -q -2 -o ../patches"),
            0)
      << log();
  // Without confirm=never git could stop to ask, and without suppress-cc=all it could add
  // addresses from the patch to the recipients checked below.
  std::string sendEmail = git +
                          "send-email --confirm=never --suppress-cc=all --quiet "
                          "--from 'Ada <ada@example.com>' --to bob@example.org ";
  ASSERT_EQ(
      shell(sendEmail + "--sendmail-cmd='" + sendmailCommand() + "' patches/0001-Add-a-file.patch"),
      0)
      << log();
  ASSERT_EQ(shell(sendEmail + "--cc carol@example.net --in-reply-to '<cover@example.com>' " +
                  "--sendmail-cmd='" + sendmailCommand(" --later in:2h") +
                  "' patches/0002-Grow-the-file.patch"),
            0)
      << log();

  auto received = server.received();
  ASSERT_EQ(received.size(), 1u) << log();
  EXPECT_EQ(received[0].recipients, Addresses{"bob@example.org"});
  EXPECT_NE(received[0].data.find("Subject: [PATCH 1/2] Add a file"), std::string::npos)
      << received[0].data;
  EXPECT_NE(received[0].data.find("+one"), std::string::npos);

  auto waiting = outbox();
  ASSERT_EQ(waiting.size(), 1u) << log();
  EXPECT_EQ(waiting[0]["subject"], "[PATCH 2/2] Grow the file");
  EXPECT_EQ(waiting[0]["deferro_date"], "Mon, 2 Mar 2026 11:00:00 +0000");
  // rfind from position 0 can match only at the start, so this asks for a leading eleven o'clock
  // face and no-break space: 09:00 plus 2h.
  EXPECT_EQ(waiting[0]["date_column"].get<std::string>().rfind("\U0001F55A\u00A0", 0), 0u)
      << waiting[0]["date_column"];

  runUntil("2026-03-02T11:01:00Z");
  received = server.received();
  ASSERT_EQ(received.size(), 2u);
  // The Cc recipient given at hand-over must still be in the envelope after the wait.
  EXPECT_EQ(received[1].recipients, (Addresses{"bob@example.org", "carol@example.net"}));
  EXPECT_NE(received[1].data.find("+two"), std::string::npos) << received[1].data;
  EXPECT_NE(received[1].data.find("In-Reply-To: <cover@example.com>"), std::string::npos)
      << "the scheduled patch left its thread";
}

}  // namespace
