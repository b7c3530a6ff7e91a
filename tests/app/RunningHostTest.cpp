// The host as a running program: on the real clock stopped by signals in the middle of a
// delivery; on a clock shared with the test, sharing its home with a second host and with
// commands started at the same moment; on a terminal; and seen from outside by status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "tests/app/DeferroMail.h"
#include "tests/app/MaildirFiles.h"
#include "tests/support/SmtpServer.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Only so that a broken build fails instead of hanging; no test waits for a time to pass.
constexpr int safetyLimitMs = 90'000;

double nowSince1970() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// deferro-mail started in the background, its standard output read line by line as it comes.
class Program {
 public:
  Program(const TemporaryFolder& scratch, std::vector<std::string> arguments)
      : errFile_(scratch.path("err-" + std::to_string(++count_) + ".txt")) {
    arguments.insert(arguments.begin(), DEFERRO_MAIL_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int output[2];
    EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, output[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(output[1]);
    out_ = output[0];
    exited_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  }
  ~Program() {
    if (status_ == unknown) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    ::close(out_);
    ::close(exited_);
  }

  pid_t pid() const { return pid_; }
  int exitedDescriptor() const { return exited_; }
  void signal(int number) const { ::kill(pid_, number); }

  // The next whole line of its output; nothing once it has closed its output.
  std::optional<std::string> nextLine() {
    for (;;) {
      if (std::size_t end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        printed_ += line + "\n";
        return line;
      }
      pollfd waiting{out_, POLLIN, 0};
      if (::poll(&waiting, 1, safetyLimitMs) <= 0) return std::nullopt;
      char buffer[4096];
      ssize_t got = ::read(out_, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  // Reads lines until one starts with `prefix`; that line, or nothing.
  std::optional<std::string> lineStartingWith(const std::string& prefix) {
    while (auto line = nextLine())
      if (line->starts_with(prefix)) return line;
    return std::nullopt;
  }

  // Its exit status; -1 when a signal ended it.
  int wait() {
    if (status_ != unknown) return status_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  // What it printed: the lines read so far and the rest, once it has ended.
  std::string printed() {
    while (nextLine()) {
    }
    return printed_ + pending_;
  }
  std::string errors() const { return slurp(errFile_); }

 private:
  static constexpr int unknown = -1000;
  static inline int count_ = 0;
  std::string errFile_;
  pid_t pid_ = -1;
  int out_ = -1;
  int exited_ = -1;
  int status_ = unknown;
  std::string pending_;
  std::string printed_;
};

std::size_t filesIn(const fs::path& maildir) {
  std::size_t count = 0;
  for (const char* part : {"new", "cur"}) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(maildir / part, ignored))
      count += entry.is_regular_file();
  }
  return count;
}

// Waits on file events in the maildirs until `done` holds, or the safety limit passes; whether
// it holds.
bool settles(const std::vector<fs::path>& maildirs, const std::function<bool()>& done) {
  int watch = ::inotify_init1(IN_CLOEXEC);
  for (const fs::path& maildir : maildirs)
    for (const char* part : {"new", "cur"})
      ::inotify_add_watch(watch, (maildir / part).c_str(),
                          IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_DELETE);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(safetyLimitMs);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{watch, POLLIN, 0};
    if (::poll(&waiting, 1, 1000) > 0) {
      alignas(inotify_event) char events[4096];
      [[maybe_unused]] ssize_t got = ::read(watch, events, sizeof events);
    }
  }
  ::close(watch);
  return done();
}

// Waits until the maildir holds `count` messages, or the safety limit passes.
bool waitForFiles(const fs::path& maildir, std::size_t count) {
  return settles({maildir}, [&] { return filesIn(maildir) >= count; });
}

std::string mailDate(double since1970) {
  std::time_t seconds = static_cast<std::time_t>(since1970);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", std::gmtime(&seconds));
  return text;
}

// Written at `writtenAt` (seconds since 1970), or else now on the real clock.
std::string messageFile(const TemporaryFolder& scratch, const std::string& name,
                        const std::string& subject, std::optional<double> leavesAt,
                        std::optional<double> writtenAt = std::nullopt) {
  std::string path = scratch.path(name + ".eml");
  std::ofstream file(path);
  file << "From: Ann <ann@example.org>\r\nTo: bob@example.net\r\nSubject: " << subject
       << "\r\nMessage-ID: <" << name << "@example.org>\r\n";
  if (leavesAt)
    file << "Date: " << mailDate(*leavesAt) << "\r\nDeferroDate: " << mailDate(*leavesAt) << "\r\n";
  else
    file << "Date: " << mailDate(writtenAt.value_or(nowSince1970())) << "\r\n";
  file << "\r\nHello.\r\n";
  return path;
}

struct Home {
  TemporaryFolder scratch;
  std::string root = scratch.path("home");
  fs::path outbox = fs::path(root) / "Library/Mail/Local/Outbox.maildir";
  fs::path sent = fs::path(root) / "Library/Mail/Local/Sent.maildir";

  Outcome command(const std::string& arguments) const {
    return deferroMail(scratch, "--home '" + root + "' " + arguments);
  }
  std::vector<std::string> arguments(std::vector<std::string> rest) const {
    rest.insert(rest.begin(), {"--home", root});
    return rest;
  }
};

// A started host is the home's host once it has said so.
void expectStarted(Program& host) {
  auto started = host.lineStartingWith("deferro-mail: the host runs on ");
  ASSERT_TRUE(started) << host.printed() << host.errors();
}

// A signal in the middle of a delivery (the server holds the message's DATA) never loses the
// message and never sends it twice: it has left once, or it still waits once; and a host
// started afterwards sends what waits, once.
TEST(RunningHost, ASignalInTheMiddleOfADeliveryLeavesTheMessageSentOnceOrWaitingOnce) {
  enum class Ending { termThenRelease, termTwice, kill };
  const struct {
    const char* name;
    Ending ending;
  } rows[] = {
      {"SIGTERM, then the server answers: the delivery finishes", Ending::termThenRelease},
      {"SIGTERM twice: the second ends it at once", Ending::termTwice},
      {"SIGKILL", Ending::kill},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SmtpServer::Options options;
    options.holdData = true;
    SmtpServer server(options);
    ASSERT_FALSE(server.url().empty());
    Home home;
    ASSERT_EQ(home.command("init --address ann@example.org --smtp " + server.url()).status, 0);

    Program host(home.scratch, home.arguments({"run"}));
    expectStarted(host);
    // Due two seconds ahead: close enough for the gate, so the host that the import leaves it
    // to sends it at once.
    Outcome queued = home.command(
        "import '" + messageFile(home.scratch, "due", "Due soon", nowSince1970() + 2) + "'");
    ASSERT_EQ(queued.status, 0) << queued.err;
    EXPECT_NE(queued.out.find("as process " + std::to_string(host.pid()) + " will send it"),
              std::string::npos)
        << queued.out;
    ASSERT_TRUE(server.waitUntilHolding(1, host.exitedDescriptor())) << host.printed();

    std::optional<std::string> last;
    switch (row.ending) {
      case Ending::termThenRelease:
        host.signal(SIGTERM);
        ASSERT_TRUE(host.lineStartingWith("deferro-mail: stopping once"));
        server.release();
        EXPECT_EQ(host.wait(), 0) << host.errors();
        last = host.lineStartingWith("stopped: ");
        ASSERT_TRUE(last) << host.printed();
        EXPECT_EQ(*last, "stopped: no message is waiting in the Outbox");
        EXPECT_EQ(server.received().size(), 1u);
        EXPECT_EQ(filesIn(home.sent), 1u);
        EXPECT_EQ(filesIn(home.outbox), 0u);
        continue;  // it has left: nothing waits for a next host
      case Ending::termTwice:
        host.signal(SIGTERM);
        ASSERT_TRUE(host.lineStartingWith("deferro-mail: stopping once"));
        host.signal(SIGTERM);
        EXPECT_EQ(host.wait(), 0) << host.errors();
        last = host.lineStartingWith("stopped at once: ");
        ASSERT_TRUE(last) << host.printed();
        EXPECT_EQ(last->rfind("stopped at once: 1 message waiting in the Outbox", 0), 0u) << *last;
        break;
      case Ending::kill:
        host.signal(SIGKILL);
        EXPECT_EQ(host.wait(), -1);
        break;
    }
    EXPECT_EQ(filesIn(home.outbox), 1u) << "the message must still wait, once";
    EXPECT_EQ(filesIn(home.sent), 0u);
    server.release();

    // The kernel let the lock go with the process: a new host takes the home and sends it.
    Program next(home.scratch, home.arguments({"run"}));
    expectStarted(next);
    ASSERT_TRUE(waitForFiles(home.sent, 1)) << next.printed() << next.errors();
    next.signal(SIGTERM);
    EXPECT_EQ(next.wait(), 0);
    EXPECT_EQ(server.received().size(), 1u) << "sent twice, or the cut-off delivery counted";
    EXPECT_EQ(filesIn(home.outbox), 0u);
  }
}

// The clock that a test's processes share through --clock, moved only by the test.
class SharedClock {
 public:
  SharedClock(const TemporaryFolder& scratch, double since1970) : path_(scratch.path("clock")) {
    std::string reason;
    file_ = Clock::SharedFile::create(path_, since1970 - Clock::referenceDateFrom1970, reason);
    EXPECT_TRUE(file_) << reason;
  }
  const std::string& path() const { return path_; }
  double since1970() const { return file_->instant() + Clock::referenceDateFrom1970; }
  void advanceTo(double since1970) { file_->advanceTo(since1970 - Clock::referenceDateFrom1970); }

 private:
  std::string path_;
  std::unique_ptr<Clock::SharedFile> file_;
};

// The Message-IDs the server has received.
std::set<std::string> receivedIdentifiers(const SmtpServer& server) {
  std::set<std::string> identifiers;
  for (const SmtpServer::Message& message : server.received()) {
    std::smatch found;
    if (std::regex_search(message.data, found, std::regex("Message-ID: (<[^>]+>)")))
      identifiers.insert(found[1]);
  }
  return identifiers;
}

// Two hosts and several commands started on one home at the same moment of a shared clock: one
// host delivers, the other refuses naming it, every command succeeds, and every message reaches
// the server once, in the clock step it is due in. A dialog choice made while the host runs
// outlives the host.
TEST(RunningHost, TwoHostsAndConcurrentCommandsDeliverEveryMessageExactlyOnce) {
  SmtpServer server;
  ASSERT_FALSE(server.url().empty());
  Home home;
  ASSERT_EQ(home.command("init --address ann@example.org --smtp " + server.url()).status, 0);

  constexpr double start = 1772442000;  // 2026-03-02T09:00:00Z
  SharedClock clock(home.scratch, start);
  auto onClock = [&](std::vector<std::string> rest) {
    rest.insert(rest.begin(), {"--clock", clock.path()});
    return home.arguments(std::move(rest));
  };
  const std::string clockOption = "--clock '" + clock.path() + "' ";

  double due = start + 8;            // beyond the gate's 5 seconds when queued: held, then let go
  std::set<std::string> now, later;  // Message-IDs, of what leaves at once and at `due`
  std::vector<std::unique_ptr<Program>> commands;
  for (int n = 0; n < 3; ++n) {
    std::string name = "now" + std::to_string(n), held = "later" + std::to_string(n);
    commands.push_back(std::make_unique<Program>(
        home.scratch, onClock({"import", messageFile(home.scratch, name, name, {}, start)})));
    now.insert("<" + name + "@example.org>");
    commands.push_back(std::make_unique<Program>(
        home.scratch, onClock({"import", messageFile(home.scratch, held, held, due, start)})));
    later.insert("<" + held + "@example.org>");
  }
  std::vector<std::unique_ptr<Program>> hosts;
  for (int n = 0; n < 2; ++n)
    hosts.push_back(std::make_unique<Program>(home.scratch, onClock({"run"})));
  for (int n = 0; n < 2; ++n)
    commands.push_back(std::make_unique<Program>(
        home.scratch,
        onClock({"compose", "--to", "bob@example.net", "--subject", "composed " + std::to_string(n),
                 "--body", "Hi.", "--later", "at:" + isoUTC(due)})));

  for (auto& command : commands) {
    std::string printed = command->printed();
    EXPECT_EQ(command->wait(), 0) << printed << command->errors();
  }
  // The host that lost says who won, and ends; the winner keeps running.
  int refused = -1;
  for (int n = 0; n < 2; ++n) {
    pollfd ended{hosts[n]->exitedDescriptor(), POLLIN, 0};
    if (::poll(&ended, 1, 0) == 1) refused = n;
  }
  if (refused < 0) {  // the loser may still be starting
    pollfd ended[2] = {{hosts[0]->exitedDescriptor(), POLLIN, 0},
                       {hosts[1]->exitedDescriptor(), POLLIN, 0}};
    ASSERT_EQ(::poll(ended, 2, safetyLimitMs), 1);
    refused = (ended[0].revents & POLLIN) ? 0 : 1;
  }
  Program& loser = *hosts[refused];
  Program& winner = *hosts[1 - refused];
  EXPECT_EQ(loser.wait(), 3);  // distinct, so a service manager does not retry it
  EXPECT_EQ(loser.errors(), "deferro-mail: another host runs on " + home.root + " as process " +
                                std::to_string(winner.pid()) + "; it delivers from this home\n");
  expectStarted(winner);

  Outcome status = home.command(clockOption + "status --json");
  ASSERT_EQ(status.status, 0) << status.err;
  auto shown = nlohmann::json::parse(status.out);
  EXPECT_EQ(shown["host"]["running"], true);
  EXPECT_EQ(shown["host"]["pid"], winner.pid());

  // The clock has not moved: what is not scheduled has left, the rest waits.
  ASSERT_TRUE(settles({home.sent, home.outbox},
                      [&] { return filesIn(home.sent) == 3 && filesIn(home.outbox) == 5; }))
      << winner.printed() << winner.errors();
  EXPECT_EQ(receivedIdentifiers(server), now);

  // Just before the gate opens for `due`, a pass that the dialog choice's message brings (the
  // host tells the new count once it is over, counting down from this step's instant, which
  // no line of the first step can show) must still hold the scheduled messages. The choice is
  // one the host must not overwrite.
  clock.advanceTo(due - 5.5);
  Outcome choice = home.command(
      clockOption +
      "compose --to bob@example.net --subject 'In three hours' --body x --later in:3h");
  ASSERT_EQ(choice.status, 0) << choice.err;
  EXPECT_NE(choice.out.find("as process " + std::to_string(winner.pid()) + " will send it"),
            std::string::npos)
      << choice.out;
  std::optional<std::string> told;
  while ((told = winner.nextLine()) &&
         !(told->starts_with("waiting: 6 messages") && told->ends_with("(in 6 s)"))) {
    bool scheduled =
        told->starts_with("delivered: ") && !std::regex_search(*told, std::regex(" \"now[0-9]\"$"));
    ASSERT_FALSE(scheduled) << "left early: " << *told;
  }
  ASSERT_TRUE(told) << winner.errors();
  EXPECT_EQ(receivedIdentifiers(server), now) << "a scheduled message left early";
  EXPECT_EQ(filesIn(home.sent), 3u);

  // Past `due` and past the plug-in's next 20-second queue pass: everything has left.
  clock.advanceTo(due + 25);
  constexpr std::size_t total = 8;
  ASSERT_TRUE(settles({home.sent}, [&] { return filesIn(home.sent) >= total; }))
      << winner.printed() << winner.errors();
  winner.signal(SIGTERM);
  EXPECT_EQ(winner.wait(), 0) << winner.errors();

  std::vector<SmtpServer::Message> received = server.received();
  EXPECT_EQ(received.size(), total);
  std::multiset<std::string> identifiers;
  for (const SmtpServer::Message& message : received) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(message.data, found, std::regex("Message-ID: (<[^>]+>)")));
    identifiers.insert(found[1]);
  }
  for (const std::set<std::string>* expected : {&now, &later})
    for (const std::string& identifier : *expected)
      EXPECT_EQ(identifiers.count(identifier), 1u) << identifier;
  EXPECT_EQ(std::set<std::string>(identifiers.begin(), identifiers.end()).size(), total)
      << "a message was delivered twice";
  EXPECT_EQ(filesIn(home.outbox), 1u);  // the one of the choice, due in three hours

  std::string defaults = slurp(home.root + "/Library/Preferences/com.apple.mail.plist");
  EXPECT_TRUE(
      std::regex_search(defaults, std::regex("<key>VTDFDeferroMode</key>\\s*<integer>1</integer>")))
      << defaults;
  EXPECT_TRUE(std::regex_search(
      defaults,
      std::regex(
          "<key>VTDFDeferroDistanceCounter</key>\\s*<(integer|string)>3</(integer|string)>")))
      << defaults;
}

}  // namespace

namespace {

// status on a home whose state the test made: one delivery failed (its message since deleted),
// one message waits for 10:00, another for later; no host runs.
TEST(Status, TellsWhatWaitsWhatLeavesNextAndWhatWentWrongLast) {
  SmtpServer::Options options;
  options.refusedRecipients = {"nobody@example.net"};
  SmtpServer server(options);
  ASSERT_FALSE(server.url().empty());
  Home home;
  ASSERT_EQ(home.command("init --address ann@example.org --smtp " + server.url()).status, 0);
  const std::string at = "--now 2026-03-02T06:50:00Z --tz Europe/Berlin --locale en_GB ";
  // 2026-03-02T10:00:00Z and 12:00Z, as seconds since 1970.
  constexpr double ten = 1772445600, noon = ten + 7200;

  std::ofstream(home.scratch.path("bounce.eml"))
      << "From: ann@example.org\r\nTo: nobody@example.net\r\nSubject: Bounce\r\n"
         "Date: Mon, 2 Mar 2026 06:40:00 +0000\r\n\r\nx\r\n";
  Outcome bounced = home.command(at + "import '" + home.scratch.path("bounce.eml") + "'");
  ASSERT_EQ(bounced.status, 0) << bounced.err;
  std::string bouncedID = bounced.out.substr(9, bounced.out.find(' ', 9) - 9);
  for (const auto& entry : fs::recursive_directory_iterator(home.outbox))
    if (entry.is_regular_file()) fs::remove(entry.path());  // the person deleted it
  for (auto [name, when] : {std::pair{"noon", noon}, std::pair{"ten", ten}})
    ASSERT_EQ(home.command(at + "import '" +
                           messageFile(home.scratch, name, std::string("At ") + name, when) + "'")
                  .status,
              0);

  Outcome status = home.command(at + "status --json");
  ASSERT_EQ(status.status, 0) << status.err;
  auto shown = nlohmann::json::parse(status.out);
  EXPECT_EQ(shown["home"], home.root);
  EXPECT_EQ(shown["host"], (nlohmann::json{{"running", false}, {"pid", nullptr}}));
  EXPECT_EQ(shown["waiting"], 2);
  const nlohmann::json& next = shown["next"];
  EXPECT_EQ(next["subject"], "At ten");
  EXPECT_EQ(next["leaves_at"], "2026-03-02T11:00:00+01:00");
  EXPECT_EQ(next["leaves_at_local"].get<std::string>().rfind("2 Mar 2026, 11:00", 0), 0u) << next;
  EXPECT_EQ(next["in"], "in 3 h 10 min");
  EXPECT_EQ(next["in_seconds"], 11400);
  EXPECT_EQ(next["failure"], nullptr);
  const nlohmann::json& pass = shown["last_pass"];
  EXPECT_EQ(pass["at"], "2026-03-02T07:50:00+01:00");
  EXPECT_GT(pass["process"].get<int>(), 0);
  const nlohmann::json& failure = shown["last_failure"];
  EXPECT_EQ(failure["id"], bouncedID);
  EXPECT_EQ(failure["subject"], "Bounce");
  EXPECT_EQ(failure["at"], "2026-03-02T07:50:00+01:00");
  EXPECT_NE(failure["reason"].get<std::string>().find("550"), std::string::npos) << failure;

  Outcome text = home.command(at + "status");
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("host: not running"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("outbox: 2 messages waiting in the Outbox; the next, \"At ten\", "
                          "leaves 2 Mar 2026, 11:00"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("(in 3 h 10 min)"), std::string::npos) << text.out;
  EXPECT_TRUE(text.err.empty()) << text.err;
}

}  // namespace

namespace {

// On a terminal, run keeps one status line that it redraws in place, counting down to the next
// departure, with each delivery as a line above it. On the virtual clock the once-a-second
// redraws come without waiting.
TEST(RunningHost, OnATerminalOneStatusLineCountsDownAndDeliveriesPrintAboveIt) {
  Home home;
  ASSERT_EQ(home.command("init --address ann@example.org").status, 0);
  const std::string at = "--now 2026-03-02T09:00:00Z --tz UTC --locale en_GB ";
  constexpr double eleven = 1772449200;  // 2026-03-02T11:00:00Z
  ASSERT_EQ(
      home.command(at + "import '" + messageFile(home.scratch, "later", "Later", eleven) + "'")
          .status,
      0);
  // Put there without a host, so that the run's first pass delivers it.
  fs::copy_file(messageFile(home.scratch, "due", "Due", std::nullopt),
                home.outbox / "new" / "1772442000.M1P1.test");

  int terminal = -1, side = -1;
  winsize size{};
  size.ws_col = 200;
  size.ws_row = 24;
  ASSERT_EQ(::openpty(&terminal, &side, nullptr, nullptr, &size), 0);
  std::vector<std::string> arguments = {DEFERRO_MAIL_PROGRAM,
                                        "--home",
                                        home.root,
                                        "--now",
                                        "2026-03-02T09:00:00Z",
                                        "--tz",
                                        "UTC",
                                        "--locale",
                                        "en_GB",
                                        "run",
                                        "--for",
                                        "3s"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, side, 1);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  ::close(side);
  std::string shown;
  for (;;) {
    pollfd waiting{terminal, POLLIN, 0};
    if (::poll(&waiting, 1, safetyLimitMs) <= 0) break;
    char buffer[4096];
    ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the program has closed its side
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;

  const std::string redraw = "\r\x1b[2K";
  auto countOf = [&](const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1))
      ++count;
    return count;
  };
  EXPECT_GE(countOf(redraw + "1 waiting · next \"Later\" 2 Mar 2026, 11:00 UTC (in 1 h 59 min)"),
            2u)
      << shown;
  // The delivery is a line of its own, where the status line was.
  std::size_t delivered = shown.find("delivered: ");
  ASSERT_NE(delivered, std::string::npos) << shown;
  EXPECT_EQ(shown.rfind(redraw, delivered), delivered - redraw.size()) << shown;
  // The status line comes back under it, without the message that left.
  EXPECT_NE(shown.find(" \"Due\"\r\n" + redraw + "1 waiting · next \"Later\"", delivered),
            std::string::npos)
      << shown;
  // At the end the status line is cleared and the last line is a plain one.
  EXPECT_NE(shown.find(redraw + "stopped: 1 message waiting in the Outbox; the next, \"Later\", "
                                "leaves 2 Mar 2026, 11:00 UTC (in 1 h 59 min)\r\n"),
            std::string::npos)
      << shown;
}

}  // namespace
