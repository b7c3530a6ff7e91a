#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<bool> virtualMode{false};
std::atomic<double> virtualNow{0.0};

// Never destroyed: a worker may still let go of its hold while the process exits.
struct Holds {
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
};
Holds& holds() {
  static auto* const made = new Holds;
  return *made;
}

double realNow() {
  using namespace std::chrono;
  double since1970 = duration<double>(system_clock::now().time_since_epoch()).count();
  return since1970 - Clock::referenceDateFrom1970;
}

}  // namespace

namespace Clock {

double now() {
  return virtualMode.load(std::memory_order_acquire) ? virtualNow.load(std::memory_order_acquire)
                                                     : realNow();
}

void useVirtual(double startInstant) {
  virtualNow.store(startInstant, std::memory_order_release);
  virtualMode.store(true, std::memory_order_release);
}

void useReal() {
  virtualMode.store(false, std::memory_order_release);
}

bool isVirtual() {
  return virtualMode.load(std::memory_order_acquire);
}

void advanceTo(double instant) {
  if (!isVirtual()) return;
  {
    Holds& held = holds();
    std::unique_lock lock(held.mutex);
    held.ended.wait(lock, [&] { return held.count == 0; });
  }
  double current = virtualNow.load(std::memory_order_acquire);
  while (instant > current &&
         !virtualNow.compare_exchange_weak(current, instant, std::memory_order_acq_rel)) {
  }
}

void advanceBy(double seconds) {
  if (seconds > 0) advanceTo(virtualNow.load(std::memory_order_acquire) + seconds);
}

void hold() {
  Holds& held = holds();
  std::lock_guard lock(held.mutex);
  ++held.count;
}

void release() {
  Holds& held = holds();
  std::lock_guard lock(held.mutex);
  if (--held.count == 0) held.ended.notify_all();
}

}  // namespace Clock
