/*
 * Writes, moves and removes files so that the change is on the disk when success is returned. A
 * write goes to a temporary file that is flushed and then renamed over the target, so a reader
 * sees the old content or the new, never a part. Each operation ends by flushing the folders whose
 * entries changed.
 */
#include "host/store/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/foundation/FileContents.h"

namespace host {
namespace {

Failure systemFailure(const std::string& what, const std::string& path, int error) {
  return failure(what + " " + path + ": " + std::strerror(error));
}

bool stamp(int fd, double since1970) {
  // Rounded down, not toward zero, as the nanoseconds must not be negative: -1.25 becomes -2
  // seconds and 750000000 nanoseconds.
  double seconds = std::floor(since1970);
  timespec time{static_cast<time_t>(seconds), static_cast<long>((since1970 - seconds) * 1e9)};
  timespec times[2] = {time, time};
  return ::futimens(fd, times) == 0;
}

}  // namespace

std::string folderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// A rename is on the disk only once the folder that holds the new name is.
Outcome<> flushFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return systemFailure("cannot open the folder", folder, errno);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (result != 0) return systemFailure("cannot flush the folder", folder, error);
  return {};
}

// The temporary folder must be on the same file system as the target, since rename cannot cross
// from one to another.
Outcome<> writeFileAtomically(const std::string& path, std::string_view bytes,
                              const std::string& tmpFolder, std::optional<double> modifiedAt) {
  std::string temporary =
      tmpFolder + "/" + std::filesystem::path(path).filename().string() + ".XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return systemFailure("cannot make a file in", tmpFolder, errno);
  std::optional<Failure> problem;
  if (!FileContents::writeAll(fd, bytes))
    problem = systemFailure("cannot write", temporary, errno);
  else if (modifiedAt && !stamp(fd, *modifiedAt))
    problem = systemFailure("cannot set the time of", temporary, errno);
  else if (::fsync(fd) != 0)
    problem = systemFailure("cannot flush", temporary, errno);
  // Closed whatever happened before, but an earlier problem is the one reported.
  if (::close(fd) != 0 && !problem) problem = systemFailure("cannot write", temporary, errno);
  if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0)
    problem = systemFailure("cannot rename a new file to", path, errno);
  if (problem) {
    ::unlink(temporary.c_str());
    return *problem;
  }
  // A failure here comes after the rename, so the new content is already in place under the path.
  return flushFolder(folderOf(path));
}

Outcome<> moveFileDurably(const std::string& from, const std::string& to) {
  // An existing target makes the move fail rather than be overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    return systemFailure("cannot move " + from + " to", to, errno);
  // The folder with the new name is flushed first, so the old name's removal is not forced to disk
  // before it.
  if (Outcome<> flushed = flushFolder(folderOf(to)); !flushed) return flushed;
  return flushFolder(folderOf(from));
}

Outcome<> removeFileDurably(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return systemFailure("cannot remove", path, errno);
  return flushFolder(folderOf(path));
}

}  // namespace host
