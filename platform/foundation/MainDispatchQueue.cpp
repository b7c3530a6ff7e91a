#include "platform/foundation/MainDispatchQueue.h"

#include <deque>
#include <mutex>

#include "platform/foundation/NSRunLoop.h"
#include "platform/runtime/Ref.h"

namespace {

struct Pending {
  std::mutex mutex;
  std::deque<std::function<void()>> work;
};

// Never destroyed: other threads hand work to the main thread until the process is gone (a
// signal's thread, a thread watching the terminal), and one may do so while the main thread is
// already running the destructors of exit.
Pending& pending() {
  static auto& instance = *new Pending;
  return instance;
}

}  // namespace

void MainDispatchQueue::enqueue(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(pending().mutex);
    pending().work.push_back(std::move(work));
  }
  NSRunLoop::main()->wake();
}

bool MainDispatchQueue::drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(pending().mutex);
    // Swapping the queue out frees the lock before any work runs, so a closure may itself call
    // enqueue without deadlocking.
    batch.swap(pending().work);
  }
  for (auto& work : batch) {
    rt::AutoreleasePool pool;
    work();
  }
  return !batch.empty();
}

bool MainDispatchQueue::hasPending() {
  std::lock_guard lock(pending().mutex);
  return !pending().work.empty();
}
