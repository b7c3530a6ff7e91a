// The host's record of failed deliveries: for each message that a delivery failed for, the
// reason, kept in the mail home so that a later start still shows it. A message that leaves
// the Outbox has its record cleared.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace host {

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

 private:
  void save();

  std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> reasons_;
};

}  // namespace host
