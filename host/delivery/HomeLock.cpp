/*
 * Uses POSIX record locks on one file per home to settle which process is the running host and
 * which may deliver. Each role has its own byte, so holding one does not hinder the other. Such
 * locks belong to the process, not to a thread or descriptor, so in-process state is guarded by
 * mutexes and the descriptors are kept open.
 */
#include "host/delivery/HomeLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "host/support/HomeFolders.h"

namespace host {
namespace {

// Byte offsets in the lock file; the file itself stays empty.
constexpr off_t runningHostRange = 0;
constexpr off_t deliveryRange = 1;

struct flock rangeLock(short type, off_t start) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  // One byte only, so the two ranges do not overlap. Locking past the end of an empty file is
  // allowed.
  lock.l_len = 1;
  return lock;
}

std::string whyNotOpened(int error) {
  if (error == ELOOP) return "it is a symbolic link";
  if (error == EINVAL) return "it is not a regular file";
  return std::strerror(error);
}

}  // namespace

HomeLock& HomeLock::of(const std::string& home) {
  // Never destroyed, nor their descriptors closed: that would let the process's locks go.
  static auto* const locks = new std::map<std::string, std::unique_ptr<HomeLock>>;
  static auto* const mutex = new std::mutex;
  std::lock_guard lock(*mutex);
  auto& made = (*locks)[home];
  if (!made) made.reset(new HomeLock(home + "/Library/Mail/Delivery.lock"));
  return *made;
}

Outcome<int> HomeLock::writableDescriptor() {
  if (writable_ < 0) {
    // A FIFO planted in its place would block an open for reading; a link could lead anywhere.
    writable_ = openRegularNoFollow(path_, O_RDWR | O_CREAT);
    if (writable_ < 0) return failure("cannot open " + path_ + ": " + whyNotOpened(errno));
  }
  return writable_;
}

// An empty optional means this process is the running host, now or already. A Holder means another
// process is, with pid 0 when it is not known.
Outcome<std::optional<HomeLock::Holder>> HomeLock::becomeRunningHost() {
  std::lock_guard guard(mutex_);
  if (runningHost_) return std::optional<Holder>();
  Outcome<int> opened = writableDescriptor();
  if (!opened) return opened.failed();
  int fd = *opened;
  struct flock lock = rangeLock(F_WRLCK, runningHostRange);
  if (::fcntl(fd, F_SETLK, &lock) == 0) {
    runningHost_ = true;
    return std::optional<Holder>();
  }
  int error = errno;
  // POSIX allows either of these two codes for a range that someone else holds.
  if (error != EACCES && error != EAGAIN)
    return failure("cannot lock " + path_ + ": " + std::strerror(error));
  // Asked again, since the holder may have ended in between; then the range is free to take.
  struct flock asked = rangeLock(F_WRLCK, runningHostRange);
  if (::fcntl(fd, F_GETLK, &asked) == 0 && asked.l_type == F_UNLCK) {
    struct flock retry = rangeLock(F_WRLCK, runningHostRange);
    if (::fcntl(fd, F_SETLK, &retry) == 0) {
      runningHost_ = true;
      return std::optional<Holder>();
    }
    // Another process took the range between the question and the retry, so its pid is not known.
    return std::optional(Holder{});
  }
  return std::optional(Holder{asked.l_pid > 0 ? asked.l_pid : 0});
}

bool HomeLock::isRunningHost() const {
  std::lock_guard guard(mutex_);
  return runningHost_;
}

std::optional<HomeLock::Holder> HomeLock::runningHost() {
  std::lock_guard guard(mutex_);
  int fd = writable_;
  if (fd < 0) {
    // Opened without O_CREAT, so merely asking does not create the lock file.
    if (readOnly_ < 0) readOnly_ = openRegularNoFollow(path_, O_RDONLY);
    fd = readOnly_;
  }
  if (fd < 0) return std::nullopt;
  struct flock asked = rangeLock(F_WRLCK, runningHostRange);
  // F_GETLK reports only locks that conflict with the caller, so a process that is itself the
  // running host gets nothing here; isRunningHost answers that.
  if (::fcntl(fd, F_GETLK, &asked) != 0 || asked.l_type == F_UNLCK) return std::nullopt;
  return Holder{asked.l_pid > 0 ? asked.l_pid : 0};
}

bool HomeLock::lockDelivery() {
  int fd;
  {
    std::lock_guard guard(mutex_);
    Outcome<int> opened = writableDescriptor();
    if (!opened) return false;
    fd = *opened;
  }
  // The file lock does not keep two threads of one process apart, so this mutex comes first. The
  // other mutex is already released, so the wait blocks no other query.
  delivery_.lock();
  struct flock lock = rangeLock(F_WRLCK, deliveryRange);
  while (::fcntl(fd, F_SETLKW, &lock) != 0) {
    if (errno == EINTR) continue;
    delivery_.unlock();
    return false;
  }
  return true;
}

void HomeLock::unlockDelivery() {
  {
    std::lock_guard guard(mutex_);
    // The range goes before the mutex. In the other order a thread could enter lockDelivery and
    // then lose its range to this unlock.
    struct flock lock = rangeLock(F_UNLCK, deliveryRange);
    ::fcntl(writable_, F_SETLK, &lock);
  }
  delivery_.unlock();
}

}  // namespace host
