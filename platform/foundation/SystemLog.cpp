#include "platform/foundation/SystemLog.h"

#include <unistd.h>

#include <memory>

#include "platform/foundation/FileContents.h"

SystemLog& SystemLog::shared() {
  // Never destroyed: other statics may still log while the process ends.
  static auto* log = new SystemLog;
  return *log;
}

void SystemLog::write(std::string line) {
  std::lock_guard lock(mutex_);
  // The mirror runs under the lock, so mirrored lines keep the order of the kept ones.
  if (mirror_) mirror_(line);
  lines_.push_back(std::move(line));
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

SystemLog::Mirror SystemLog::fileMirror(const std::string& path) {
  int fd = FileContents::openRegular(path, true);
  std::FILE* opened = fd < 0 ? nullptr : ::fdopen(fd, "a");
  if (!opened) {
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  std::shared_ptr<std::FILE> file(opened, &std::fclose);
  return [file](std::string_view line) { writeLine(file.get(), line); };
}
