#include "platform/foundation/Dispatch.h"

#include "platform/runtime/Runtime.h"

struct dispatch_queue_s {};

dispatch_queue_t dispatch_get_main_queue() {
  static dispatch_queue_s mainQueue;
  return &mainQueue;
}

void dispatch_async(dispatch_queue_t queue, std::function<void()> work) {
  // The main queue is the only one there is; work for any other would silently never run.
  if (queue != dispatch_get_main_queue()) {
    rt::reportFault("dispatch_async: not a queue; the work is dropped");
    return;
  }
  MainDispatchQueue::enqueue(std::move(work));
}
