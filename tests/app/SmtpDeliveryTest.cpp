// A scheduled message delivered through a real SMTP server on the loopback interface, with
// authentication: the server gets the right envelope, headers and body, and the secret shows up
// in no file of the mail home and in nothing the program prints.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/DeferroMail.h"
#include "tests/support/SmtpServer.h"

namespace fs = std::filesystem;

namespace {

// The Greek letter takes two bytes in UTF-8, so the secret is not plain ASCII, and the text is
// distinctive enough that a hit in the searches below is no coincidence.
constexpr const char* secret = "pa55-\u03A9mega-7719";

TEST(SmtpDelivery, AScheduledMessageReachesTheServerOnTimeAndTheSecretStaysOutOfTheHome) {
  SmtpServer::Options options;
  options.user = "ada";
  options.secret = secret;
  options.tls = SmtpServer::Tls::StartTls;
  SmtpServer server(options);
  ASSERT_FALSE(server.url().empty());
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::string secretFile = scratch.path("smtp-secret");
  std::ofstream(secretFile) << secret << "\n";
  ::chmod(secretFile.c_str(), 0600);
  std::string homeOption = "--verbose --home '" + home + "' ";

  std::string printed;
  auto run = [&](const std::string& arguments) {
    Outcome outcome = deferroMail(scratch, homeOption + arguments);
    printed += outcome.out + outcome.err;
    return outcome;
  };
  ASSERT_EQ(run("init --address ada@example.com --smtp " + server.url() +
                " --smtp-user ada --smtp-secret-file '" + secretFile + "' --smtp-ca-file '" +
                server.certificateFile() + "'")
                .status,
            0);

  const std::string header =
      "From: Ada <ada@example.com>\r\nTo: Bob <bob@example.org>\r\nCc: carol@example.net\r\n"
      "Bcc: dave@example.com\r\nSubject: Quarterly figures\r\nMessage-ID: <figures@example.com>\r\n"
      "Date: Mon, 2 Mar 2026 09:05:00 +0000\r\nDeferroDate: Mon, 2 Mar 2026 09:05:00 +0000\r\n";
  const std::string body = "\r\nBob, the figures are attached in spirit.\r\n";
  std::ofstream(scratch.path("figures.eml")) << header << body;
  ASSERT_EQ(run("--now 2026-03-02T09:00:00Z import '" + scratch.path("figures.eml") + "'").status,
            0);
  EXPECT_TRUE(server.received().empty()) << "the gate let it go early";

  ASSERT_EQ(run("--now 2026-03-02T09:00:00Z run --until 2026-03-02T09:06:00Z").status, 0);
  auto received = server.received();
  ASSERT_EQ(received.size(), 1u) << printed;
  EXPECT_EQ(received[0].from, "ada@example.com");
  EXPECT_EQ(received[0].recipients,
            (std::vector<std::string>{"bob@example.org", "carol@example.net", "dave@example.com"}));
  EXPECT_EQ(received[0].user, "ada");
  EXPECT_TRUE(received[0].tls);
  // Neither the blind copy nor the sender's own schedule reaches the recipients.
  std::string forRecipients = header;
  forRecipients.erase(forRecipients.find("Bcc: "), std::string("Bcc: dave@example.com\r\n").size());
  forRecipients.erase(forRecipients.find("DeferroDate: "));
  EXPECT_EQ(received[0].data, forRecipients + body);

  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(slurp(entry.path()).find(secret), std::string::npos) << entry.path();
  }
  EXPECT_EQ(printed.find(secret), std::string::npos);
}

}  // namespace

namespace {

std::string messageIdIn(const std::string& data) {
  auto at = data.find("Message-ID: ");
  // The label is 12 characters long: in "Message-ID: <a@b>" the line break is found at 17, and 17
  // - 0 - 12 leaves the five characters of "<a@b>". Without a line break the value runs to the end
  // of the data.
  return at == std::string::npos ? "" : data.substr(at + 12, data.find("\r\n", at) - at - 12);
}

}  // namespace

// A message is given its Message-ID when it is queued, in its file, so a delivery tried again (as
// after a crash between the server's acceptance and the move into Sent) carries the same one.
TEST(SmtpDelivery, ADeliveryTriedAgainCarriesTheMessageIdGivenWhenItWasQueued) {
  TemporaryFolder scratch;
  std::string home = "--home '" + scratch.path("home") + "' ";
  ASSERT_EQ(deferroMail(scratch, home + "init --address ada@example.com --smtp smtp://127.0.0.1:9")
                .status,
            0);
  std::ofstream(scratch.path("plain.eml"))
      << "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: No ID yet\r\n"
         "Date: Mon, 2 Mar 2026 09:00:00 +0000\r\n\r\nHello.\r\n";
  ASSERT_EQ(deferroMail(scratch, home + "import '" + scratch.path("plain.eml") + "'").status, 0);
  Outcome listed = deferroMail(scratch, home + "list --json");
  auto waiting = nlohmann::json::parse(listed.out);
  ASSERT_EQ(waiting.size(), 1u);
  ASSERT_TRUE(waiting[0]["delivery_failure"].is_string());
  Outcome shown =
      deferroMail(scratch, home + "show " + waiting[0]["id"].get<std::string>() + " --json");
  std::string given = nlohmann::json::parse(shown.out)["headers"]["Message-ID"];
  ASSERT_FALSE(given.empty());

  SmtpServer server;
  ASSERT_EQ(
      deferroMail(scratch, home + "init --address ada@example.com --smtp " + server.url()).status,
      0);
  // No connection was a failure for now, tried again in a minute; retry sends it at once.
  ASSERT_EQ(deferroMail(scratch, home + "retry " + waiting[0]["id"].get<std::string>()).status, 0);
  auto received = server.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(messageIdIn(received[0].data), given);
}

// A login that could not be used, or only unsafely, is refused when it is set up, not at the
// first delivery.
TEST(SmtpDelivery, InitRefusesALoginItCannotUseSafelyAtOnce) {
  TemporaryFolder scratch;
  std::string open = scratch.path("open-secret"), closed = scratch.path("secret");
  std::ofstream(open) << "s";
  ::chmod(open.c_str(), 0644);
  std::ofstream(closed) << "s";
  ::chmod(closed.c_str(), 0600);
  const std::string init = "init --address ada@example.com --smtp ";
  struct Case {
    std::string arguments;
    std::string problem;  // how the one line goes on after "deferro-mail: "; made when empty
  };
  const Case cases[] = {
      {init + "smtp://mail.example:587 --smtp-user ada",
       "--smtp-user needs --smtp-secret-file or --smtp-secret-env"},
      {init + "smtp://mail.example:587 --smtp-user ada --smtp-secret-file '" + open + "'",
       "the SMTP secret file " + open + " is open to other users"},
      {init + "smtp://mail.example:587 --smtp-user ada --smtp-secret-file '" + closed +
           "' --smtp-tls if-offered",
       "--smtp-user needs --smtp-tls required"},
      {init + "smtp://mail.example:587 --smtp-user ada --smtp-secret-file '" + closed +
           "' --smtp-tls none",
       "--smtp-tls none with --smtp-user is only for a loopback server"},
      {init + "smtp://127.0.0.1:2525 --smtp-user ada --smtp-secret-file '" + closed +
           "' --smtp-tls none",
       ""},
      {init + "smtp://mail.example:587 --smtp-user ada --smtp-secret-file '" + closed + "'", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string home = scratch.path("home" + std::to_string(n++));
    Outcome made = deferroMail(scratch, "--home '" + home + "' " + c.arguments);
    if (c.problem.empty()) {
      EXPECT_EQ(made.status, 0) << c.arguments << ": " << made.err;
    } else {
      EXPECT_EQ(made.status, 2) << c.arguments;
      EXPECT_TRUE(made.err.starts_with("deferro-mail: " + c.problem)) << made.err;
      EXPECT_FALSE(fs::exists(home)) << c.arguments;
    }
  }
}
