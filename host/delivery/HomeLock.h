// Who delivers from a mail home. Every process on one home (a long-running `run`, a short
// command that queued a message) shares one lock file, Library/Mail/Delivery.lock, with two
// byte ranges under POSIX record locks, which the kernel lets go when the process dies, so a
// crash never leaves a stale lock:
//   - the running host's range, which a host that runs as the home's service holds for its
//     life; any other process can ask who holds it without taking anything;
//   - the delivery range, which every delivery pass holds from before it reads the Outbox to
//     after its last move, so passes of different processes never overlap and each one reads
//     what the one before it left.
// POSIX record locks belong to the process, and closing any descriptor of the file would let
// them all go; so each home has one object for the life of the process, which never closes what
// it opened.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>

#include "host/support/Outcome.h"

namespace host {

class HomeLock {
 public:
  // The lock of the mail home at `home`, the same object at every call for the same home.
  static HomeLock& of(const std::string& home);

  struct Holder {
    pid_t pid = 0;  // 0 when the kernel does not say (a process in another namespace)
  };

  // Makes this process the home's running host, at once or not at all: nothing when this process
  // is the running host now, the process that holds it already when another does, and a failure
  // for a problem with the file itself.
  Outcome<std::optional<Holder>> becomeRunningHost();
  bool isRunningHost() const;

  // The other process that runs as the home's host, if one does. Creates nothing, takes no lock
  // and never waits: a home without the lock file has no running host.
  std::optional<Holder> runningHost();

  // The delivery range, waiting for a holder in another process, or on another thread of this
  // one, to let go. False when the file cannot be opened or locked (then the caller must not
  // deliver). Let go on the thread that took it.
  bool lockDelivery();
  void unlockDelivery();

  const std::string& path() const { return path_; }

 private:
  explicit HomeLock(std::string path) : path_(std::move(path)) {}
  Outcome<int> writableDescriptor();

  std::string path_;
  mutable std::mutex mutex_;
  // Record locks do not keep this process's own threads apart, and a thread letting go would
  // let go for them all; so threads take turns here first.
  std::mutex delivery_;
  int readOnly_ = -1;  // for asking, in a process that has not opened the file to lock it
  int writable_ = -1;
  bool runningHost_ = false;
};

}  // namespace host
