// The host's record of failed deliveries: for each message that a delivery failed for, the
// reason, kept in the mail home so that a later start still shows it. A message that leaves
// the Outbox has its record cleared.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace host {

class DeliveryFailures {
 public:
  // Reads the record kept at `path`, if there is one.
  explicit DeliveryFailures(std::string path);

  void record(const std::string& messageId, const std::string& reason);
  void clear(const std::string& messageId);
  std::optional<std::string> reasonFor(const std::string& messageId) const;

 private:
  void save();

  std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> reasons_;
};

}  // namespace host
