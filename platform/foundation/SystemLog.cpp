#include "platform/foundation/SystemLog.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/TimeZoneRules.h"

SystemLog& SystemLog::shared() {
  // Never destroyed: other statics may still log while the process ends.
  static auto* log = new SystemLog;
  return *log;
}

void SystemLog::write(std::string line) {
  std::lock_guard lock(mutex_);
  // The mirror runs under the lock, so mirrored lines keep the order of the kept ones.
  if (mirror_) mirror_(line);
  if (keepsLines_) lines_.push_back(std::move(line));
}

void SystemLog::setKeepsLines(bool keeps) {
  std::lock_guard lock(mutex_);
  keepsLines_ = keeps;
  if (!keeps) std::vector<std::string>().swap(lines_);
}

std::vector<std::string> SystemLog::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void SystemLog::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

SystemLog::Mirror SystemLog::setMirror(Mirror mirror) {
  std::lock_guard lock(mutex_);
  std::swap(mirror_, mirror);
  return mirror;
}

namespace {

void writeLine(std::FILE* file, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

}  // namespace

SystemLog::Mirror SystemLog::standardErrorMirror() {
  return [](std::string_view line) { writeLine(stderr, line); };
}

namespace {

// "2026-03-02 09:00:00.000": the process's clock, in its default zone.
std::string timeStamp() {
  double now = Clock::now();
  double local = now + double(ProcessSettings::defaultTimeZone()->secondsFromGMT(now));
  double whole = std::floor(local);
  auto millis = static_cast<int>((local - whole) * 1000.0);
  using namespace std::chrono;
  sys_seconds instant{seconds(static_cast<long long>(whole + Clock::referenceDateFrom1970))};
  sys_days day = floor<days>(instant);
  year_month_day date{day};
  hh_mm_ss time{instant - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                int(time.minutes().count()), int(time.seconds().count()), millis);
  return text;
}

class LogFile {
 public:
  LogFile(std::string path, std::string prefix, std::size_t rotateAt, int keep)
      : path_(std::move(path)), prefix_(std::move(prefix)), rotateAt_(rotateAt), keep_(keep) {}
  ~LogFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool open() {
    if (fd_ >= 0) ::close(fd_);
    // Never through a link: the log would go wherever it points, with the owner's rights.
    fd_ = FileContents::openRegular(path_, true, false);
    if (fd_ >= 0) ::fchmod(fd_, 0600);
    return fd_ >= 0;
  }

  void write(std::string_view line) {
    std::string text = timeStamp() + " " + prefix_ + " ";
    text.append(line);
    text += '\n';
    if (fd_ < 0 || movedAway()) open();
    if (fd_ < 0) return;
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) + text.size() > rotateAt_)
      rotate();
    if (fd_ < 0) return;
    // One write of the whole line: appends of other processes never land inside it.
    std::string_view rest = text;
    while (!rest.empty()) {
      ssize_t n = ::write(fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  // Another process rotated the file: what this one holds is PATH.1 now.
  bool movedAway() const {
    struct stat mine {
    }, named{};
    if (::fstat(fd_, &mine) != 0) return true;
    return ::lstat(path_.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
           mine.st_dev != named.st_dev;
  }

  void rotate() {
    // Processes sharing the file rotate it one at a time, and only once for each size reached.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!movedAway()) {
      for (int n = keep_; n >= 1; --n) {
        std::string from = n == 1 ? path_ : path_ + "." + std::to_string(n - 1);
        std::string to = path_ + "." + std::to_string(n);
        ::rename(from.c_str(), to.c_str());
      }
      if (keep_ < 1) ::unlink(path_.c_str());
    }
    ::flock(fd_, LOCK_UN);
    open();
  }

  std::string path_;
  std::string prefix_;
  std::size_t rotateAt_;
  int keep_;
  int fd_ = -1;
};

}  // namespace

SystemLog::Mirror SystemLog::fileMirror(const std::string& path, std::string process,
                                        std::size_t rotateAt, int keep) {
  if (process.empty()) process = toUTF8(NSProcessInfo::processInfo()->processName());
  auto file = std::make_shared<LogFile>(path, process + "[" + std::to_string(::getpid()) + "]",
                                        rotateAt, keep);
  if (!file->open()) return nullptr;
  return [file](std::string_view line) { file->write(line); };
}
