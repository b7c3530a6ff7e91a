#include "host/transport/SmtpSecret.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "host/transport/Transport.h"

namespace host {
namespace {

// A secret file is a password or a token; anything longer is some other file named by mistake.
constexpr std::size_t maximumSecretBytes = 4096;
// Any permission bit for the group or for others makes a secret file not private.
constexpr mode_t sharedPermissions = 077;

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

Outcome<std::unique_ptr<SmtpSecret>> SmtpSecret::read(const std::string& file,
                                                      const std::string& environmentVariable) {
  std::unique_ptr<SmtpSecret> secret(new SmtpSecret);
  Outcome<> read = !file.empty() ? secret->readFile(file)
                   : !environmentVariable.empty()
                       ? secret->readEnvironment(environmentVariable)
                       : failure(std::string(smtpUserKey) + " is set, but neither " +
                                 std::string(smtpSecretFileKey) + " nor " +
                                 std::string(smtpSecretEnvironmentKey));
  if (!read) return read.failed();
  return secret;
}

SmtpSecret::~SmtpSecret() {
  // Every byte the string's buffer holds, including what a shorter text left behind.
  text_.resize(text_.capacity());
  ::explicit_bzero(text_.data(), text_.size());
}

Outcome<> SmtpSecret::readFile(const std::string& file) {
  std::string named = "the SMTP secret file " + file;
  // Non-blocking, so that a FIFO put where the file should be cannot stall the send.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return failure("cannot open " + named + ": " +
                   std::error_code(errno, std::generic_category()).message());
  std::string problem;
  // The checks look at the file that was opened, so it cannot be swapped after them.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    problem = named + " is not a regular file";
  else if (info.st_uid != ::geteuid())
    problem = named + " does not belong to the user who sends";
  else if ((info.st_mode & sharedPermissions) != 0)
    problem = named + " is open to other users (mode " + octal(info.st_mode) +
              "); it must be 0600 or stricter";
  if (!problem.empty()) {
    ::close(fd);
    return failure(std::move(problem));
  }

  // Read straight into a buffer that never grows, so that no copy of the secret is left behind.
  text_.resize(maximumSecretBytes + 1);
  std::size_t length = 0;
  while (length < text_.size()) {
    ssize_t n = ::read(fd, text_.data() + length, text_.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) problem = "cannot read " + named;
      break;
    }
    length += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (problem.empty() && length > maximumSecretBytes) problem = named + " is too long";
  // A secret written with `echo` ends with a line break that is not part of it.
  while (length > 0 && (text_[length - 1] == '\n' || text_[length - 1] == '\r')) --length;
  if (problem.empty() && length == 0) problem = named + " is empty";
  text_.resize(problem.empty() ? length : 0);
  if (!problem.empty()) return failure(std::move(problem));
  return {};
}

Outcome<> SmtpSecret::readEnvironment(const std::string& variable) {
  const char* value = std::getenv(variable.c_str());
  if (!value || !*value)
    return failure("the environment variable " + variable + " (" +
                   std::string(smtpSecretEnvironmentKey) + ") is not set");
  text_ = value;
  return {};
}

}  // namespace host
