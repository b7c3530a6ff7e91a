// The host's record of failed deliveries: for each message that a delivery failed for, the
// reason and what the host does about it, kept in the mail home so that a later start still
// shows it and keeps to it. A message that leaves the Outbox has its record cleared. The host's
// own failed-delivery handler is what records.
//
// The delivery policy: a permanent refusal (a 5xx answer, bad credentials, a message that names
// no recipient) is not tried again until someone asks for it (`deferro-mail retry`); a
// temporary one is tried again after a minute, then after two, four and so on, an hour apart at
// most. Trying a permanent refusal again changes nothing but the server's patience, and trying a
// temporary one every pass only loads a server that is already struggling.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "host/transport/Transport.h"
#include "platform/runtime/Types.h"

struct NSError;

namespace host {

struct Message;

// Where a mail home keeps the record.
std::string deliveryFailuresPath(const std::string& home);

// How long a message waits after its `tries`-th temporary failure in a row: one minute, doubled
// with each failure, one hour at most.
double retryDelayAfter(int tries);

struct DeliveryFailure {
  std::string reason;  // the transport's line, with the server's reply when there was one
  FailureKind kind = FailureKind::temporary;
  int tries = 1;        // failed deliveries in a row
  double failedAt = 0;  // seconds since 2001, by the process's clock
  // When the next pass may try it again: nothing for a permanent failure, which waits for a
  // retry; a time at or before now once a retry was asked for.
  std::optional<double> nextTry;
  bool retryAsked = false;  // set by `retry`, until the next try

  bool isPermanent() const { return kind == FailureKind::permanent && !nextTry; }
  // Whether a pass at `now` hands the message to delivery.
  bool isDue(double now) const { return nextTry && *nextTry <= now; }
};

class DeliveryFailures {
 public:
  // Reads the record kept at `path`, if there is one.
  explicit DeliveryFailures(std::string path);

  // Reads the record again, for what other processes on the home recorded meanwhile; a pass
  // does this while it holds the home's delivery lock, before it records anything.
  void reload();

  // A failed delivery at `now`: counts the try and sets the next one as the kind asks.
  void record(const std::string& messageId, const std::string& reason, FailureKind kind,
              double now);
  void clear(const std::string& messageId);
  // Drops the records of messages that are no longer in any Outbox.
  void keepOnly(const std::set<std::string>& messageIds);
  // Makes a failed message due at `now`, its tries counted from none again; false when it has
  // no record.
  bool askRetry(const std::string& messageId, double now);

  bool hasRecord(const std::string& messageId) const;
  std::optional<std::string> reasonFor(const std::string& messageId) const;
  std::optional<DeliveryFailure> failureFor(const std::string& messageId) const;
  // Whether a pass at `now` hands the message to delivery: one without a record always.
  bool isDue(const std::string& messageId, double now) const;
  // How many times `record` has been called on this object: a pass that compares the count
  // before and after a failed-delivery handler ran learns whether the host's handler recorded.
  std::uint64_t recordings() const;

 private:
  void save();

  std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, DeliveryFailure> failures_;
  std::uint64_t recordings_ = 0;
};

// The host's own failed-delivery handler, which the classes that carry the release's handler
// run: the error's description is kept for the message in the delivery home's record with the
// kind of failure (the error's code, the delivery's result: see HostDelivery.h), logged, and told
// to the observer of deliveries. It is shown by the list and the viewer until the message leaves
// the Outbox.
void recordDeliveryFailure(id message, NSError* error);

// Why the last delivery of the message failed; nothing when none has, or once it has left.
std::optional<std::string> deliveryFailureOf(const Message* message);
// The whole record of it, with what the host does next.
std::optional<DeliveryFailure> deliveryFailureRecordOf(const Message* message);

}  // namespace host
