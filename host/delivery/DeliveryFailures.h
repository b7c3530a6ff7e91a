// The host's record of failed deliveries: for each message that a delivery failed for, the
// reason, kept in the mail home so that a later start still shows it. A message that leaves
// the Outbox has its record cleared. The host's own failed-delivery handler is what records.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/runtime/Types.h"

struct NSError;

namespace host {

struct Message;

// Where a mail home keeps the record.
std::string deliveryFailuresPath(const std::string& home);

class DeliveryFailures {
 public:
  // Reads the record kept at `path`, if there is one.
  explicit DeliveryFailures(std::string path);

  // Reads the record again, for what other processes on the home recorded meanwhile; a pass
  // does this while it holds the home's delivery lock, before it records anything.
  void reload();

  void record(const std::string& messageId, const std::string& reason);
  void clear(const std::string& messageId);
  std::optional<std::string> reasonFor(const std::string& messageId) const;
  // How many times `record` has been called on this object: a pass that compares the count
  // before and after a failed-delivery handler ran learns whether the host's handler recorded.
  std::uint64_t recordings() const;

 private:
  void save();

  std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> reasons_;
  std::uint64_t recordings_ = 0;
};

// The host's own failed-delivery handler, which the classes that carry the release's handler
// run: the error's description is kept for the message in the delivery home's record, logged,
// and told to the observer of deliveries. It is shown by the list and the viewer until the
// message leaves the Outbox.
void recordDeliveryFailure(id message, NSError* error);

// Why the last delivery of the message failed; nothing when none has, or once it has left.
std::optional<std::string> deliveryFailureOf(const Message* message);

}  // namespace host
