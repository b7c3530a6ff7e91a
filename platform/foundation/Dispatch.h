// The platform's once-only guard and main-queue dispatch, in the shape the platform's C
// interface has.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include "platform/foundation/MainDispatchQueue.h"

// A once-only token; zero-initialized as a static, like the platform's.
using dispatch_once_t = std::once_flag;

// Runs `work` exactly once per token, on the first caller's thread; a concurrent caller waits
// until it has finished.
template <class Work>
void dispatch_once(dispatch_once_t* token, Work&& work) {
  std::call_once(*token, std::forward<Work>(work));
}

struct dispatch_queue_s;
using dispatch_queue_t = dispatch_queue_s*;

dispatch_queue_t dispatch_get_main_queue();

// Hands `work` to the queue; the main queue's work runs on the main run loop's next pass.
void dispatch_async(dispatch_queue_t queue, std::function<void()> work);
