#include "platform/foundation/Dispatch.h"

struct dispatch_queue_s {};

dispatch_queue_t dispatch_get_main_queue() {
  static dispatch_queue_s mainQueue;
  return &mainQueue;
}

void dispatch_async(dispatch_queue_t queue, std::function<void()> work) {
  if (queue == dispatch_get_main_queue()) MainDispatchQueue::enqueue(std::move(work));
}
