// The host's one delivery queue. A pass offers every Outbox message to delivery; passes run on
// the queue's own thread, one at a time. They come when the host starts, when a message is
// queued, and on every resetStateAndReprocessQueue; requests made while a pass runs give one
// more pass after it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"sharedDeliveryQueue", id()> sharedDeliveryQueue;
inline constexpr rt::Selector<"resetStateAndReprocessQueue", void()> resetStateAndReprocessQueue;
}  // namespace sel

namespace host {

struct DeliveryQueue : NSObject {
  DEFERRO_OBJECT(DeliveryQueue, NSObject);

  static DeliveryQueue* shared();

  // What one pass does; set by the host before the first request.
  void setPassWork(std::function<void(DeliveryQueue*)> work);

  // Asks for a pass; returns its ticket, the number of the pass that will cover the request.
  std::uint64_t requestPass();
  // Returns once the pass with `ticket` has finished.
  void waitForPass(std::uint64_t ticket);
  // Lets the pass that runs finish the message it is delivering (a pass asks isStopping between
  // two messages), runs none of those still asked for, and ends the thread.
  void stop();
  bool isStopping();
  std::uint64_t finishedPasses();
  // The number of the pass that runs, counting from 1; for the pass's own work.
  std::uint64_t runningPass();

  void resetStateAndReprocessQueue();

 private:
  void serve();
  void setBusy(bool busy);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void(DeliveryQueue*)> work_;
  std::thread thread_;
  bool requested_ = false;
  bool running_ = false;
  bool stopping_ = false;
  bool busy_ = false;  // a pass asked for or running: the virtual clock stands still
  std::uint64_t finished_ = 0;
};

}  // namespace host
