/*
 * Starts a Python script as a child process and learns from the first line of its output which
 * port it serves on. After that its records are read back from files in the temporary folder, and
 * creating one file there lets held messages go. A failed start leaves the URL empty, and the
 * destructor still ends a child that was started.
 */
#include "tests/support/SmtpServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/FileContents.h"

extern char** environ;

namespace {

// Debian's interpreter, which has Debian's aiosmtpd; the one first on PATH may be another.
constexpr const char* python = "/usr/bin/python3";
// Long enough for a loaded machine to start Python and make a certificate.
constexpr std::chrono::seconds startLimit{20};

std::string sinkScript() {
  return (std::filesystem::path(__FILE__).parent_path() / "smtp_sink.py").string();
}

const char* tlsArgument(SmtpServer::Tls tls) {
  switch (tls) {
    case SmtpServer::Tls::StartTls:
      return "starttls";
    case SmtpServer::Tls::Implicit:
      return "implicit";
    case SmtpServer::Tls::None:
      break;
  }
  return "none";
}

// The first line the child writes, or nothing if it ends or says nothing within the limit.
std::string firstLine(int fd) {
  // One deadline covers the whole line, so a child that writes it in pieces gains no time: once 15
  // of the 20 seconds are gone, the next poll waits 5 at most.
  auto deadline = std::chrono::steady_clock::now() + startLimit;
  std::string line;
  while (line.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return line.substr(0, line.find('\n'));
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) found.push_back(line);
  return found;
}

}  // namespace

SmtpServer::SmtpServer(const Options& options) {
  std::vector<std::string> arguments = {python, sinkScript(), folder_.root(), "--tls",
                                        tlsArgument(options.tls)};
  if (!options.user.empty())
    arguments.insert(arguments.end(), {"--user", options.user, "--secret", options.secret});
  if (options.holdData) arguments.push_back("--hold");
  if (options.stallAfterData) arguments.push_back("--stall-after-data");
  for (const auto& [command, reply] : options.answers)
    arguments.insert(arguments.end(), {"--answer", command + "=" + reply});
  for (const std::string& address : options.refusedRecipients)
    arguments.insert(arguments.end(), {"--refuse", address});
  // These pointers lead into the strings of `arguments`, which must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int output[2];
  // Close-on-exec keeps both pipe ends out of the child, except for the copy made as its standard
  // output. Once the parent has closed its write end too, a child that dies early ends the read
  // instead of using up the limit.
  if (::pipe2(output, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // After a failed spawn the pid may hold anything; -1 keeps the destructor from signalling or
  // waiting.
  if (::posix_spawn(&pid_, python, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);

  std::string ready = pid_ > 0 ? firstLine(output[0]) : std::string();
  ::close(output[0]);
  if (!ready.starts_with("ready ")) return;
  // The port follows the six characters of "ready ", so "ready 40123" gives port 40123. STARTTLS
  // keeps the smtp scheme, since its connection begins in the clear.
  url_ = std::string(options.tls == Tls::Implicit ? "smtps" : "smtp") +
         "://127.0.0.1:" + ready.substr(6);
}

SmtpServer::~SmtpServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Waiting reaps the child, and it has ended by the time `folder_`, destroyed after this body,
  // removes the files it writes.
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::vector<SmtpServer::Message> SmtpServer::received() const {
  std::vector<Message> messages;
  for (int n = 0;; ++n) {
    std::string folder = folder_.path("received/" + std::to_string(n) + "/");
    auto data = FileContents::read(folder + "data");
    if (!data) return messages;
    messages.push_back({FileContents::read(folder + "mail_from").value_or(""),
                        lines(FileContents::read(folder + "rcpt_tos").value_or("")), *data,
                        FileContents::read(folder + "user").value_or(""),
                        FileContents::read(folder + "tls") == "yes",
                        std::stod(FileContents::read(folder + "at").value_or("0")),
                        FileContents::read(folder + "mail_options").value_or("")});
  }
}

std::size_t SmtpServer::mailCommands() const {
  return lines(FileContents::read(folder_.path("mail")).value_or("")).size();
}

std::vector<std::string> SmtpServer::authentications() const {
  return lines(FileContents::read(folder_.path("auth")).value_or(""));
}

bool SmtpServer::waitUntilHolding(int count, int watched) const {
  std::string holding = folder_.path("holding");
  // The folder must exist to be watched, and the watch is set before the first count: a file
  // created between a count and the poll then still wakes the poll.
  std::filesystem::create_directories(holding);
  int watch = ::inotify_init1(IN_CLOEXEC);
  ::inotify_add_watch(watch, holding.c_str(), IN_CREATE);
  auto held = [&] {
    std::error_code ignored;
    auto files = std::filesystem::directory_iterator(holding, ignored);
    return std::distance(files, std::filesystem::directory_iterator()) >= count;
  };
  bool reached = held();
  while (!reached) {
    pollfd waits[2] = {{watch, POLLIN, 0}, {watched, POLLIN, 0}};
    ::poll(waits, watched >= 0 ? 2 : 1, -1);
    if (waits[0].revents & POLLIN) {
      alignas(inotify_event) char events[4096];
      // Reading empties the queue, or the next poll would return at once. What the events say does
      // not matter, as held() counts the folder afresh.
      [[maybe_unused]] ssize_t read = ::read(watch, events, sizeof events);
    }
    reached = held();
    // A pidfd turns readable when its process ends, which stops the wait, but only after the
    // recount: a count reached just before the end still answers true.
    if (!reached && watched >= 0 && (waits[1].revents & POLLIN)) break;
  }
  ::close(watch);
  return reached;
}

void SmtpServer::release() const {
  std::ofstream(folder_.path("release")).close();
}
