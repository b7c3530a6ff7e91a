// The one step of a delivery that must not be cut in two: from the moment a transport says it
// delivered until the journal of accepted messages holds it and the message is in Sent. A
// process told to end at once ends before that step or after it, never inside it, so it leaves
// no delivered message in the Outbox that the journal does not know, and no filing for the
// next start that it could have done itself.
#pragma once

#include <functional>

namespace host {

// Held by the pass over that step.
class DeliveryStep {
 public:
  DeliveryStep();
  ~DeliveryStep();
  DeliveryStep(const DeliveryStep&) = delete;
  DeliveryStep& operator=(const DeliveryStep&) = delete;
};

// Ends the process with `status` (without unwinding) at once, unless a pass is between a
// transport's success and the message's move to Sent: then as soon as the move is done (or has
// failed). A
// delivery in progress is cut off before its transport has finished, so it is as if it had not
// begun. `last` runs just before the end, when no pass can move anything any more. Safe to call
// from any thread but the queue's.
[[noreturn]] void endProcessBetweenDeliverySteps(int status, const std::function<void()>& last);

}  // namespace host
