/*
 * Turns files that arrive in the Outboxes into requests for a delivery pass. Setting up puts
 * inotify watches on each Outbox's new and cur folders and starts one thread, which sleeps in poll
 * until a file event or a stop signal comes. The thread delivers nothing itself: it only asks the
 * shared queue for a pass. Stopping signals the eventfd, joins the thread and only then closes the
 * descriptors.
 */
#include "host/delivery/OutboxWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "platform/foundation/NSLog.h"

namespace host {
namespace {

struct Watch {
  int inotify = -1;
  int stop = -1;  // an eventfd that ends the thread
  std::thread thread;
};

Watch& watch() {
  // Never destroyed: destroying a std::thread that is still joinable would end the process at
  // exit.
  static auto* const kept = new Watch;
  return *kept;
}

// Whether any event came; every waiting event is read, so one burst of arrivals asks once.
bool drain(int fd) {
  alignas(inotify_event) std::array<char, 4096> buffer;
  bool any = false;
  for (;;) {
    ssize_t got = ::read(fd, buffer.data(), buffer.size());
    // The descriptor is non-blocking, so once the queue is empty read fails and the loop ends
    // instead of hanging.
    if (got <= 0) return any;
    any = true;
  }
}

void serve(int inotify, int stop) {
  std::array<pollfd, 2> waiting{pollfd{inotify, POLLIN, 0}, pollfd{stop, POLLIN, 0}};
  for (;;) {
    if (::poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at first, so a stop wins over arrivals waiting at the same time.
    if (waiting[1].revents) return;
    if ((waiting[0].revents & POLLIN) && drain(inotify))
      if (DeliveryQueue* queue = DeliveryQueue::shared()) queue->requestPass();
  }
}

}  // namespace

Outcome<> watchOutboxes() {
  Watch& kept = watch();
  if (kept.thread.joinable()) return {};
  MailStore* store = MailStore::shared();
  if (!store) return failure("the mail store is not open");
  int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify < 0) return failure(std::string("cannot watch the Outbox: ") + std::strerror(errno));
  for (const rt::Ref<MailAccount>& account : store->accounts()) {
    Mailbox* outbox = account->mailbox(MailboxKind::outbox);
    for (const char* part : {"new", "cur"}) {
      std::string folder = outbox->part(part);
      if (::inotify_add_watch(inotify, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        Failure problem = failure("cannot watch " + folder + ": " + std::strerror(errno));
        ::close(inotify);
        return problem;
      }
    }
  }
  int stop = ::eventfd(0, EFD_CLOEXEC);
  if (stop < 0) {
    // Kept before close, which may change errno.
    int error = errno;
    ::close(inotify);
    return failure(std::string("cannot watch the Outbox: ") + std::strerror(error));
  }
  kept.inotify = inotify;
  kept.stop = stop;
  kept.thread = std::thread(serve, inotify, stop);
  NSLog("Delivery queue: watching the Outbox for messages other programs queue");
  return {};
}

void stopWatchingOutboxes() {
  Watch& kept = watch();
  if (!kept.thread.joinable()) return;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(kept.stop, &one, sizeof one);
  // The thread polls both descriptors, so they stay open until it has ended.
  kept.thread.join();
  ::close(kept.inotify);
  ::close(kept.stop);
  kept.inotify = kept.stop = -1;
}

}  // namespace host
