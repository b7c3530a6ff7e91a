// SMTP delivery against a real server on the loopback interface: the envelope, the bytes (Bcc
// gone, the rest as written), AUTH with a secret that shows up nowhere, TLS, and every way a
// delivery can fail without hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/store/MessageParsing.h"
#include "host/transport/SmtpTransport.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/SmtpServer.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// The body has lines that SMTP must dot-stuff and a line that looks like a Bcc field.
const std::string header =
    "From: \"Ann Example\" <ann@example.org>\r\n"
    "To: Bob <bob@example.org>, \"Doe, Carl\" <carl@example.org>\r\n"
    "Cc: Team: dana@example.org, erin@example.org;\r\n";
const std::string bcc = "Bcc: frank@example.org,\r\n\tgrace@example.org\r\n";
const std::string rest =
    "Subject: Plans\r\n"
    "Message-ID: <plans@example.org>\r\n"
    "\r\n"
    ".A line that begins with a dot\r\n"
    "Bcc: not-a-field@example.org\r\n"
    ".\r\n"
    "..\r\n"
    "Last line\r\n";
const std::string message = header + bcc + rest;
const std::string transmitted = header + rest;
const std::vector<std::string> everyRecipient = {"bob@example.org",   "carl@example.org",
                                                 "dana@example.org",  "erin@example.org",
                                                 "frank@example.org", "grace@example.org"};

host::TransportSettings smtp(const std::string& url) {
  host::TransportSettings settings;
  settings.kind = host::TransportSettings::Kind::Smtp;
  settings.smtpURL = url;
  return settings;
}

SmtpServer::Options withTls(SmtpServer::Tls tls) {
  SmtpServer::Options options;
  options.tls = tls;
  return options;
}

std::string withLineFeeds(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

void writeFile(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path) << text;
  ::chmod(path.c_str(), mode);
}

// A loopback socket that listens but never answers, kept for as long as the object lives.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(fd_, 4);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace

TEST(SmtpTransport, SendsToEveryRecipientAndTransmitsTheMessageWithoutBcc) {
  SmtpServer server;
  ASSERT_FALSE(server.url().empty());
  host::SmtpTransport transport(smtp(server.url()));

  auto result = transport.deliver(message);
  ASSERT_TRUE(result.ok()) << result.reason();
  EXPECT_TRUE(result.reason().empty());
  // A message kept with bare line feeds still goes out with SMTP's CRLF.
  result = transport.deliver(withLineFeeds(message));
  ASSERT_TRUE(result.ok()) << result.reason();

  auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  for (const auto& got : received) {
    EXPECT_EQ(got.from, "ann@example.org");
    EXPECT_EQ(got.recipients, everyRecipient);
    EXPECT_EQ(got.data, transmitted);
    std::string headerReceived = got.data.substr(0, got.data.find("\r\n\r\n"));
    EXPECT_EQ(headerReceived.find("frank"), std::string::npos);
    EXPECT_EQ(headerReceived.find("grace"), std::string::npos);
    EXPECT_EQ(got.user, "");
  }
}

TEST(SmtpTransport, AuthenticatesWithTheSecretFromAPrivateFileOrTheEnvironmentAndNeverShowsIt) {
  const std::string secret = "s3cret-Value-9f2";
  const std::string wrongSecret = "not-the-secret-41";
  SmtpServer::Options authenticating;
  authenticating.user = "ann";
  authenticating.secret = secret;
  authenticating.tls = SmtpServer::Tls::StartTls;
  SmtpServer server(authenticating);
  ASSERT_FALSE(server.url().empty());
  TemporaryFolder home, secrets;
  fs::create_directories(home.path("Library/Logs"));
  auto previousMirror =
      SystemLog::shared().setMirror(SystemLog::fileMirror(home.path("Library/Logs/Mail.log")));
  writeFile(secrets.path("private"), secret + "\n", 0600);
  writeFile(secrets.path("owner-read-only"), secret, 0400);
  writeFile(secrets.path("shared"), secret, 0644);
  writeFile(secrets.path("group-readable"), secret, 0640);
  writeFile(secrets.path("wrong"), wrongSecret, 0600);
  fs::create_directories(secrets.path("folder"));
  ::setenv("DEFERRO_TEST_SMTP_SECRET", secret.c_str(), 1);
  ::unsetenv("DEFERRO_TEST_UNSET_SMTP_SECRET");

  struct Case {
    std::string file;
    std::string variable;
    std::string problem;  // how the problem begins; delivered when empty
  };
  std::vector<Case> cases = {
      {secrets.path("private"), "", ""},
      {secrets.path("owner-read-only"), "", ""},
      {"", "DEFERRO_TEST_SMTP_SECRET", ""},
      {secrets.path("shared"), "",
       "the SMTP secret file " + secrets.path("shared") +
           " is open to other users (mode 0644); it must be 0600 or stricter"},
      {secrets.path("group-readable"), "",
       "the SMTP secret file " + secrets.path("group-readable") + " is open to other users"},
      {secrets.path("missing"), "",
       "cannot open the SMTP secret file " + secrets.path("missing") +
           ": No such file or directory"},
      {secrets.path("folder"), "",
       "the SMTP secret file " + secrets.path("folder") + " is not a regular file"},
      {"", "DEFERRO_TEST_UNSET_SMTP_SECRET",
       "the environment variable DEFERRO_TEST_UNSET_SMTP_SECRET (SMTPSecretEnvironment) is not "
       "set"},
      {"", "", "SMTPUser is set, but neither SMTPSecretFile nor SMTPSecretEnvironment"},
      {secrets.path("wrong"), "", "SMTP delivery through " + server.url() + " failed: "},
  };
  if (::geteuid() == 0) {
    writeFile(secrets.path("someone-else"), secret, 0600);
    ASSERT_EQ(::chown(secrets.path("someone-else").c_str(), 65534, 65534), 0);
    cases.push_back({secrets.path("someone-else"), "",
                     "the SMTP secret file " + secrets.path("someone-else") +
                         " does not belong to the user who sends"});
  }

  // What the sends write to standard error lands in the home too: curl must print nothing.
  int standardError = ::dup(STDERR_FILENO);
  std::string capturedError = home.path("Library/Logs/stderr.txt");
  int capture = ::open(capturedError.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(capture, STDERR_FILENO);
  for (const Case& c : cases) {
    auto settings = smtp(server.url());
    settings.user = "ann";
    settings.caFile = server.certificateFile();
    settings.secretFile = c.file;
    settings.secretEnvironment = c.variable;
    auto result = host::SmtpTransport(settings).deliver(message);
    std::string what = c.file + c.variable;
    EXPECT_EQ(result.ok(), c.problem.empty()) << what << ": " << result.reason();
    EXPECT_TRUE(result.reason().starts_with(c.problem)) << what << ": " << result.reason();
    EXPECT_EQ(result.reason().find(secret), std::string::npos) << result.reason();
    EXPECT_EQ(result.reason().find(wrongSecret), std::string::npos) << result.reason();
  }
  ::dup2(standardError, STDERR_FILENO);
  ::close(standardError);
  ::close(capture);
  SystemLog::shared().setMirror(previousMirror);
  ::unsetenv("DEFERRO_TEST_SMTP_SECRET");
  EXPECT_EQ(FileContents::read(capturedError), "");

  auto received = server.received();
  ASSERT_EQ(received.size(), 3u);
  for (const auto& got : received) {
    EXPECT_EQ(got.user, "ann");
    EXPECT_TRUE(got.tls);
    EXPECT_EQ(got.data, transmitted);
  }
  for (const auto& entry : fs::recursive_directory_iterator(home.root())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(FileContents::read(entry.path().string()).value_or("").find(secret),
              std::string::npos)
        << entry.path();
  }
  for (const std::string& line : SystemLog::shared().lines())
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST(SmtpTransport, UsesTlsAndVerifiesTheServerAgainstTheTrustedCertificate) {
  SmtpServer starttls(withTls(SmtpServer::Tls::StartTls));
  SmtpServer implicit(withTls(SmtpServer::Tls::Implicit));
  SmtpServer plain;
  ASSERT_FALSE(starttls.url().empty());
  ASSERT_FALSE(implicit.url().empty());
  ASSERT_FALSE(plain.url().empty());

  using Tls = host::TransportSettings::Tls;
  struct Case {
    const char* what;
    const SmtpServer& server;
    bool trustCertificate;
    host::TransportSettings::Tls tls;
    bool delivered;
  };
  const Case cases[] = {
      {"STARTTLS, offered and taken", starttls, true, Tls::ifOffered, true},
      {"STARTTLS, demanded", starttls, true, Tls::required, true},
      {"implicit TLS", implicit, true, Tls::ifOffered, true},
      {"a certificate that nobody trusts", starttls, false, Tls::required, false},
      {"TLS demanded of a server without it", plain, false, Tls::required, false},
  };
  for (const Case& c : cases) {
    auto settings = smtp(c.server.url());
    if (c.trustCertificate) settings.caFile = c.server.certificateFile();
    settings.tls = c.tls;
    auto result = host::SmtpTransport(settings).deliver(message);
    EXPECT_EQ(result.ok(), c.delivered) << c.what << ": " << result.reason();
    EXPECT_EQ(result.reason().empty(), c.delivered) << c.what;
  }

  EXPECT_EQ(starttls.received().size(), 2u);
  EXPECT_EQ(implicit.received().size(), 1u);
  EXPECT_TRUE(plain.received().empty());
  for (const SmtpServer* server : {&starttls, &implicit})
    for (const auto& got : server->received()) {
      EXPECT_TRUE(got.tls);
      EXPECT_EQ(got.data, transmitted);
    }
}

TEST(SmtpTransport, AServerThatRefusesARecipientGetsNoMessage) {
  SmtpServer::Options refusing;
  refusing.refusedRecipients = {"carl@example.org"};
  SmtpServer server(refusing);
  ASSERT_FALSE(server.url().empty());
  auto result = host::SmtpTransport(smtp(server.url())).deliver(message);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.reason().starts_with("SMTP delivery through " + server.url() + " failed: "))
      << result.reason();
  EXPECT_NE(result.reason().find("(the server said: 550 5.1.1 No such recipient here)"),
            std::string::npos)
      << result.reason();
  EXPECT_TRUE(server.received().empty());
}

TEST(SmtpTransport, AServerThatIsNotThereOrNeverAnswersIsAProblem) {
  std::string nobodyThere;
  {
    SilentListener closedAgain;
    nobodyThere = closedAgain.url();
  }
  SilentListener silent;
  host::SmtpTimeouts shortTimeouts{std::chrono::seconds(1), std::chrono::seconds(1),
                                   std::chrono::seconds(1)};
  for (const std::string& url : {nobodyThere, silent.url()}) {
    auto result = host::SmtpTransport(smtp(url), shortTimeouts).deliver(message);
    EXPECT_FALSE(result.ok()) << url;
    EXPECT_TRUE(result.reason().starts_with("SMTP delivery through " + url + " failed: "))
        << result.reason();
  }
}

TEST(SmtpTransport, RefusesWhatCannotBeSentBeforeReachingAnyServer) {
  const std::string notAnSmtpUrl = "the SMTP URL must be smtp://host[:port] or smtps://host[:port]";
  std::string noRecipient =
      "From: ann@example.org\r\nSubject: To nobody\r\n\r\nTo: bob@example.org\r\n";
  struct Case {
    std::string url;
    std::string message;
    std::string problem;
  };
  const Case cases[] = {
      {"http://127.0.0.1:1", message, notAnSmtpUrl},
      {"127.0.0.1:25", message, notAnSmtpUrl},
      {"", message, notAnSmtpUrl},
      {"smtp://ann:hunter2@127.0.0.1:1", message,
       "the SMTP URL must not hold a user or password; use SMTPUser and SMTPSecretFile or "
       "SMTPSecretEnvironment"},
      {"smtp://127.0.0.1:1", noRecipient,
       "the message names no recipient (no address in To, Cc or Bcc)"},
  };
  for (const Case& c : cases) {
    auto result = host::SmtpTransport(smtp(c.url)).deliver(c.message);
    EXPECT_FALSE(result.ok()) << c.url;
    EXPECT_EQ(result.reason(), c.problem) << c.url;
  }
}

// What a refusal means for trying again: a 5xx answer stays as it is, anything else may pass.
TEST(SmtpTransport, TellsAPermanentAnswerFromATemporaryOne) {
  using Kind = host::FailureKind;
  struct Case {
    std::string command;
    std::string reply;
    Kind kind;
  };
  const Case cases[] = {
      {"MAIL", "550 5.7.1 Sender refused", Kind::permanent},
      {"RCPT", "554 5.7.1 Relay access denied", Kind::permanent},
      {"DATA", "552 5.3.4 Message too big", Kind::permanent},
      {"MAIL", "451 4.3.0 Try again later", Kind::temporary},
      {"RCPT", "450 4.2.0 Mailbox busy", Kind::temporary},
      {"DATA", "421 4.3.2 Closing", Kind::temporary},
  };
  for (const Case& c : cases) {
    SmtpServer::Options answering;
    answering.answers = {{c.command, c.reply}};
    SmtpServer server(answering);
    ASSERT_FALSE(server.url().empty());
    host::SmtpTransport transport(smtp(server.url()));
    auto result = transport.deliver(message);
    EXPECT_FALSE(result.ok()) << c.reply;
    EXPECT_NE(result.reason().find("(the server said: " + c.reply + ")"), std::string::npos)
        << result.reason();
    EXPECT_EQ(transport.lastFailureKind(), c.kind) << c.reply;
    EXPECT_TRUE(server.received().empty()) << c.reply;
  }

  // Bad credentials are an answer too; nobody there is not.
  SmtpServer::Options authenticating;
  authenticating.user = "ann";
  authenticating.secret = "right";
  authenticating.tls = SmtpServer::Tls::StartTls;
  SmtpServer server(authenticating);
  TemporaryFolder secrets;
  writeFile(secrets.path("wrong"), "wrong", 0600);
  auto settings = smtp(server.url());
  settings.user = "ann";
  settings.secretFile = secrets.path("wrong");
  settings.caFile = server.certificateFile();
  host::SmtpTransport refused(settings);
  EXPECT_FALSE(refused.deliver(message).ok());
  EXPECT_EQ(refused.lastFailureKind(), Kind::permanent);

  std::string nobodyThere;
  {
    SilentListener closedAgain;
    nobodyThere = closedAgain.url();
  }
  host::SmtpTransport unreachable(smtp(nobodyThere));
  EXPECT_FALSE(unreachable.deliver(message).ok());
  EXPECT_EQ(unreachable.lastFailureKind(), Kind::temporary);
}

// The login goes only where nobody can read it: over TLS, or in clear to this machine when the
// settings say so.
TEST(SmtpTransport, NeverSendsTheLoginBeforeTls) {
  using Tls = host::TransportSettings::Tls;
  TemporaryFolder secrets;
  writeFile(secrets.path("secret"), "right", 0600);
  SmtpServer::Options plainOptions;
  plainOptions.user = "ann";
  plainOptions.secret = "right";
  SmtpServer plain(plainOptions);
  SmtpServer::Options tlsOptions = plainOptions;
  tlsOptions.tls = SmtpServer::Tls::StartTls;
  SmtpServer starttls(tlsOptions);
  ASSERT_FALSE(plain.url().empty());
  ASSERT_FALSE(starttls.url().empty());

  struct Case {
    const char* what;
    const SmtpServer& server;
    Tls tls;
    std::string problem;  // how it ends; delivered when empty
  };
  const Case cases[] = {
      {"required, not offered", plain, Tls::required,
       "the server offers no STARTTLS, and the login is never sent without TLS"},
      {"if offered, not offered: required all the same", plain, Tls::ifOffered,
       "the server offers no STARTTLS, and the login is never sent without TLS"},
      {"none, to a loopback server", plain, Tls::none, ""},
      {"required and offered", starttls, Tls::required, ""},
  };
  for (const Case& c : cases) {
    auto settings = smtp(c.server.url());
    settings.user = "ann";
    settings.secretFile = secrets.path("secret");
    settings.caFile = c.server.certificateFile();
    settings.tls = c.tls;
    auto result = host::SmtpTransport(settings).deliver(message);
    EXPECT_EQ(result.ok(), c.problem.empty()) << c.what << ": " << result.reason();
    EXPECT_TRUE(result.reason().ends_with(c.problem)) << c.what << ": " << result.reason();
  }
  EXPECT_EQ(plain.authentications(), std::vector<std::string>{"clear"});
  EXPECT_EQ(starttls.authentications(), std::vector<std::string>{"tls"});

  auto remote = smtp("smtp://192.0.2.1:25");
  remote.user = "ann";
  remote.secretFile = secrets.path("secret");
  remote.tls = Tls::none;
  host::SmtpTransport refused(remote);
  EXPECT_EQ(refused.deliver(message).reason(),
            "SMTP delivery through smtp://192.0.2.1:25 refused: the login would be sent without "
            "TLS, which only a loopback server may get (SMTPTLS none)");
  EXPECT_EQ(refused.lastFailureKind(), host::FailureKind::permanent);
}

// What the server gets: every line end as CRLF, and neither blind copies nor the schedule.
TEST(SmtpTransport, SendsEveryLineEndAsCrlfAndNoScheduleOrBlindCopy) {
  SmtpServer server;
  ASSERT_FALSE(server.url().empty());
  const std::string mixed =
      "From: ann@example.org\nTo: bob@example.org\r\nResent-Bcc: carl@example.org\r\n"
      "DeferroDate: Mon, 2 Mar 2026 09:05:00 +0000\r\nMessage-ID: <m@x>\r\n\r\n"
      "one\rtwo\nthree\r\n\rfour\n";
  ASSERT_TRUE(host::SmtpTransport(smtp(server.url())).deliver(mixed).ok());
  auto received = server.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].data,
            "From: ann@example.org\r\nTo: bob@example.org\r\nMessage-ID: <m@x>\r\n\r\n"
            "one\r\ntwo\r\nthree\r\n\r\nfour\r\n");
}

// libcurl cannot declare BODY=8BITMIME, so 8-bit text reaches the server in seven bits, readable
// as the same text; a message of seven bits already goes byte for byte.
TEST(SmtpTransport, EightBitTextGoesInSevenBitsAndDecodesToTheSameText) {
  SmtpServer server;
  ASSERT_FALSE(server.url().empty());
  struct Case {
    const char* name;
    std::string message;
  };
  const Case cases[] = {
      {"no MIME",
       "From: ann@example.org\r\nTo: bob@example.org\r\nSubject: Gr\xC3\xBC\xC3\x9F"
       "e\r\nMessage-ID: <a@x>\r\n\r\nGr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln.\r\n"},
      {"8bit text part",
       "From: ann@example.org\r\nTo: bob@example.org\r\nMessage-ID: <b@x>\r\nMIME-Version: "
       "1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
       "8bit\r\n\r\nGr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(host::SmtpTransport(smtp(server.url())).deliver(c.message).ok());
    const std::string data = server.received().back().data;
    EXPECT_TRUE(std::none_of(data.begin(), data.end(), [](char ch) { return (ch & 0x80) != 0; }))
        << data;
    EXPECT_EQ(host::plainTextBody(data).value_or(""),
              "Gr\xC3\xBC\xC3\x9F"
              "e aus K\xC3\xB6ln.\r\n");
    EXPECT_NE(data.find("To: bob@example.org\r\n"), std::string::npos) << data;
  }
  const std::string plain =
      "From: ann@example.org\r\nTo: bob@example.org\r\nMessage-ID: <c@x>\r\n\r\nPlain.\r\n";
  ASSERT_TRUE(host::SmtpTransport(smtp(server.url())).deliver(plain).ok());
  EXPECT_EQ(server.received().back().data, plain);
}

// A host told to stop gives a delivery in progress its grace, then cuts it off; what the server
// had not answered by then is as if never sent.
TEST(SmtpTransport, ADeliveryIsCutOffOnceTheStoppingGraceIsOver) {
  SmtpServer::Options holding;
  holding.holdData = true;
  SmtpServer server(holding);
  ASSERT_FALSE(server.url().empty());
  // Told to stop while the server holds the message's DATA unanswered.
  std::thread stopping([&] {
    server.waitUntilHolding(1);
    host::cutOffDeliveriesAfter(std::chrono::seconds(0));
  });
  // libcurl waits for the reply to the end of DATA without calling back, and no time limit of
  // its own comes in the way here: only the cut-off can end this delivery (or the case's limit).
  host::SmtpTimeouts patient;
  patient.response = patient.stall = patient.transfer = std::chrono::hours(2);
  host::SmtpTransport transport(smtp(server.url()), patient);
  auto result = transport.deliver(message);
  stopping.join();
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.reason().ends_with("cut off: the host is stopping")) << result.reason();
  EXPECT_EQ(transport.lastFailureKind(), host::FailureKind::temporary);
  server.release();
  host::letDeliveriesRunAgain();
  EXPECT_TRUE(server.received().empty());
}

// However a server stalls, one message costs a stopping host less than its service manager
// waits before it kills it.
TEST(SmtpTransport, OneMessageCostsLessThanTheServiceStopTimeout) {
  std::string unit =
      FileContents::read(
          (fs::path(__FILE__).parent_path() / "../../contrib/deferro-mail.service").string())
          .value_or("");
  auto at = unit.find("\nTimeoutStopSec=");
  ASSERT_NE(at, std::string::npos);
  int stopTimeout = std::stoi(unit.substr(at + 16));
  EXPECT_LT(host::SmtpTimeouts{}.transfer.count(), stopTimeout);
  EXPECT_LT(host::stoppingDeliveryGrace.count(), stopTimeout);
}
