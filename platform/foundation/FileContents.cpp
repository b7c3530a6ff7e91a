/*
 * Moves whole files between disk and memory with plain POSIX calls. Reads open their file through
 * openRegularWith, which refuses whatever is not a regular file, and then loop to the end of the
 * file. Writes either fill the target in place or build a temporary file and rename it over the
 * target; both ways push their bytes through writeAll.
 */
#include "platform/foundation/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The mode a new file gets; a private mail home keeps its files private through its folders.
constexpr mode_t newFileMode = 0644;

// "a" gives ".", "/a" gives "/", and "/a/b" gives "/a".
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeInPlace(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, newFileMode);
  if (fd < 0) return false;
  bool ok = FileContents::writeAll(fd, bytes);
  // close stands first so that it runs even after a failed write. Its own failure counts too,
  // since some file systems report a write error only then.
  return ::close(fd) == 0 && ok;
}

bool writeAtomically(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  // mkstemp creates its file as 0600, so the mode has to be carried over from the file about to be
  // replaced.
  mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode;
  // Beside the target, so that the rename stays within one file system.
  std::string temporary = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && FileContents::writeAll(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace

bool FileContents::writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A zero return counts as a failure, since retrying it could loop forever.
    if (written <= 0) return false;
    // A write may take only part: when 4 of 10 bytes went out, the next round offers the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

int FileContents::openRegular(const std::string& path, bool append, bool followLinks) {
  int flags = append ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY;
  if (!followLinks) flags |= O_NOFOLLOW;
  return openRegularWith(path, flags, 0600);
}

int FileContents::openRegularWith(const std::string& path, int flags, mode_t mode) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) return -1;
  struct stat info {};
  // Checks the open descriptor and not the path, so the file that was examined is the one handed
  // out.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // Set after the close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> FileContents::read(const std::string& path, bool followLinks) {
  int fd = openRegular(path, false, followLinks);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool FileContents::write(const std::string& path, std::string_view bytes, bool atomically) {
  if (path.empty()) return false;
  return atomically ? writeAtomically(path, bytes) : writeInPlace(path, bytes);
}
