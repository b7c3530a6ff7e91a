// The main queue: work handed to the main thread from anywhere, run by the main run loop on its
// next pass, in the order it was handed in.
#pragma once

#include <functional>

class MainDispatchQueue {
 public:
  static void enqueue(std::function<void()> work);
  // Runs what was queued before the call, in order; work queued meanwhile waits for the next
  // pass. Whether anything ran.
  static bool drain();
  static bool hasPending();
};
