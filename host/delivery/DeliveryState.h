// What the delivery queue last did on a mail home, for whoever looks at the home from outside
// (`deferro-mail status`): the last pass that delivered, and the last delivery that failed.
// Kept in Library/Mail/DeliveryState.plist; written by a pass while it holds the home's delivery
// lock, so processes that take turns never lose each other's record.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct DeliveryState {
  struct Pass {
    double at = 0;  // seconds since 2001, by the process's clock
    pid_t process = 0;
    std::uint64_t number = 0;  // the pass's number in that process
  };
  struct Failure {
    double at = 0;
    std::string messageID;  // the stable identifier that list and show use
    std::string subject;
    std::string reason;
  };
  std::optional<Pass> lastPass;
  std::optional<Failure> lastFailure;
};

// The record of the home; empty when there is none or it cannot be read.
DeliveryState readDeliveryState(const std::string& home);
// Writes it through a temporary file; false when it cannot.
bool writeDeliveryState(const std::string& home, const DeliveryState& state);

}  // namespace host
