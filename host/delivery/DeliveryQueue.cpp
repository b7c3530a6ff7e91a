#include "host/delivery/DeliveryQueue.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/classes/MailSelectors.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/HostDelivery.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLog.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

id sharedDeliveryQueue(Class self, SEL) {
  return sharedObjectOf(self);
}

void handleFailedDelivery(Class, SEL, id message, NSError* error) {
  recordDeliveryFailure(message, error);
}

}  // namespace

DeliveryQueue* DeliveryQueue::shared() {
  Class cls = classObject();
  return cls ? static_cast<DeliveryQueue*>(sharedObjectOf(cls)) : nullptr;
}

void DeliveryQueue::setPassWork(std::function<void(DeliveryQueue*)> work) {
  std::lock_guard lock(mutex_);
  work_ = std::move(work);
}

std::uint64_t DeliveryQueue::requestPass() {
  std::lock_guard lock(mutex_);
  if (stopping_) return finished_;
  if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
  requested_ = true;
  setBusy(true);
  changed_.notify_all();
  // A pass that has already begun may have read the Outbox before the request: the one after it
  // covers the request.
  return finished_ + (running_ ? 2 : 1);
}

void DeliveryQueue::waitForPass(std::uint64_t ticket) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return finished_ >= ticket || (stopping_ && !running_); });
}

std::uint64_t DeliveryQueue::finishedPasses() {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool DeliveryQueue::isStopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

std::uint64_t DeliveryQueue::runningPass() {
  std::lock_guard lock(mutex_);
  return finished_ + 1;
}

void DeliveryQueue::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  setBusy(false);
}

void DeliveryQueue::resetStateAndReprocessQueue() {
  requestPass();
}

void DeliveryQueue::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return requested_ || stopping_; });
    if (stopping_) break;
    requested_ = false;
    running_ = true;
    auto work = work_;
    std::uint64_t number = finished_ + 1;
    lock.unlock();
    NSLog("Delivery queue: pass %llu over the Outbox", static_cast<unsigned long long>(number));
    if (work) work(this);
    lock.lock();
    running_ = false;
    ++finished_;
    if (!requested_) setBusy(false);
    changed_.notify_all();
  }
  running_ = false;
  changed_.notify_all();
}

// Called with the mutex held. The hold is taken when the first pass is asked for and let go
// when no pass is left, so that on a virtual clock a pass takes no time.
void DeliveryQueue::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    Clock::hold();
  else
    Clock::release();
}

// Registered at run time under the spellings of the release the host acts as.
Class DeliveryQueue::classObject() {
  return hostClass("DeliveryQueue");
}

DEFERRO_HOST_CLASS(DeliveryQueue) {
  return HostClassBuilder<DeliveryQueue>(spec)
      .classMethod<&sharedDeliveryQueue>(sel::sharedDeliveryQueue)
      .classMethod<&handleFailedDelivery>(sel::handleFailedDeliveryOfMessage_error)
      .method<&performDelivery>(sel::performDeliveryOfMessage_accountUsed)
      .method<&DeliveryQueue::resetStateAndReprocessQueue>(sel::resetStateAndReprocessQueue)
      .cls();
}

}  // namespace host
