/*
 * Keeps a map from stable message identifier to the last failure of its delivery, mirrored in a
 * property list in the mail home. recordDeliveryFailure turns a handler's error into a record,
 * logs it and tells the observer. The public methods take one mutex, and those that change the map
 * write all of it back through save before they let go. failureIn and storedForm are the two
 * directions of the file format, so a field added to one has to be added to the other.
 */
#include "host/delivery/DeliveryFailures.h"

#include <algorithm>
#include <cmath>

#include "host/delivery/DeliveryEvents.h"
#include "host/delivery/DeliveryHome.h"
#include "host/delivery/HostDelivery.h"
#include "host/store/Message.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

constexpr double firstRetryDelay = 60;
constexpr double longestRetryDelay = 3600;

constexpr const char* permanentName = "permanent";
constexpr const char* temporaryName = "temporary";

std::optional<double> dateIn(NSDictionary* record, NSString* key) {
  auto* date = rt::dynamicCast<NSDate>(record->objectForKey(key));
  if (!date) return std::nullopt;
  return date->timeIntervalSinceReferenceDate();
}

// A missing key and a value of another type both give `otherwise`, so one damaged entry does not
// cost the whole record.
long long numberIn(NSDictionary* record, NSString* key, long long otherwise) {
  auto* number = rt::dynamicCast<NSNumber>(record->objectForKey(key));
  return number ? number->longLongValue() : otherwise;
}

// A record as an older host wrote it was the reason alone: a failure of unknown kind, tried again
// at the next pass as every failure then was.
std::optional<DeliveryFailure> failureIn(id stored) {
  // With a next try of 0, the start of 2001, the message is due at any present time, and its next
  // failure counts as the second in a row.
  if (auto* reason = rt::dynamicCast<NSString>(stored))
    return DeliveryFailure{toUTF8(reason), FailureKind::temporary, 1, 0, 0.0, false};
  auto* record = rt::dynamicCast<NSDictionary>(stored);
  if (!record) return std::nullopt;
  auto* reason = rt::dynamicCast<NSString>(record->objectForKey("Reason"_ns));
  auto* kind = rt::dynamicCast<NSString>(record->objectForKey("Kind"_ns));
  // Without a reason the record is dropped, and a message that has no record is due at the next
  // pass.
  if (!reason) return std::nullopt;
  DeliveryFailure failure;
  failure.reason = toUTF8(reason);
  // Anything but the exact permanent name reads as temporary, so an unknown kind is tried again
  // instead of waiting for someone to ask.
  failure.kind =
      kind && toUTF8(kind) == permanentName ? FailureKind::permanent : FailureKind::temporary;
  // The file may hold any number. Clamping before the cast keeps it within int and leaves room for
  // the increment in record.
  failure.tries =
      static_cast<int>(std::clamp<long long>(numberIn(record, "Tries"_ns, 1), 0, 1 << 20));
  failure.failedAt = dateIn(record, "FailedAt"_ns).value_or(0);
  failure.nextTry = dateIn(record, "NextTry"_ns);
  failure.retryAsked = numberIn(record, "RetryAsked"_ns, 0) != 0;
  // A temporary failure whose next try is lost is due; a permanent one waits, as it would have.
  if (failure.kind == FailureKind::temporary && !failure.nextTry) failure.nextTry = 0.0;
  return failure;
}

rt::Ref<NSDictionary> storedForm(const DeliveryFailure& failure) {
  auto record = NSMutableDictionary::make();
  record->setObjectForKey(NSString::make(failure.reason), "Reason"_ns);
  record->setObjectForKey(
      NSString::make(failure.kind == FailureKind::permanent ? permanentName : temporaryName),
      "Kind"_ns);
  record->setObjectForKey(NSNumber::make(static_cast<long long>(failure.tries)), "Tries"_ns);
  record->setObjectForKey(NSDate::make(failure.failedAt), "FailedAt"_ns);
  // The key is left out when there is no next try, which is how a permanent failure comes back
  // from the file still waiting. After askRetry even a permanent record has the key.
  if (failure.nextTry) record->setObjectForKey(NSDate::make(*failure.nextTry), "NextTry"_ns);
  if (failure.retryAsked) record->setObjectForKey(NSNumber::make(1LL), "RetryAsked"_ns);
  return record;
}

}  // namespace

std::string deliveryFailuresPath(const std::string& home) {
  return home + "/Library/Mail/DeliveryFailures.plist";
}

// The delay is 60 seconds times two to the power of tries - 1: 60 for the first failure, 240 for
// the third, 1920 for the sixth. The seventh would give 3840 and is cut to 3600.
double retryDelayAfter(int tries) {
  if (tries <= 1) return firstRetryDelay;
  // Past six doublings the hour is reached; no larger power is ever needed.
  return std::min(longestRetryDelay, firstRetryDelay * std::ldexp(1.0, std::min(tries - 1, 16)));
}

DeliveryFailures::DeliveryFailures(std::string path) : path_(std::move(path)) {
  reload();
}

// Builds the new map before taking the mutex, so other threads wait only for the swap. The file
// replaces what is in memory and is not merged with it: when no dictionary can be read, the map
// ends up empty.
void DeliveryFailures::reload() {
  rt::AutoreleasePool pool;
  std::map<std::string, DeliveryFailure> read;
  if (auto* stored = rt::dynamicCast<NSDictionary>(PropertyList::fromFile(path_)))
    for (const NSDictionary::Entry& entry : *stored)
      if (auto* id = rt::dynamicCast<NSString>(entry.key))
        if (auto failure = failureIn(entry.value)) read[toUTF8(id)] = std::move(*failure);
  std::lock_guard lock(mutex_);
  failures_ = std::move(read);
}

void DeliveryFailures::record(const std::string& messageId, const std::string& reason,
                              FailureKind kind, double now) {
  std::lock_guard lock(mutex_);
  auto before = failures_.find(messageId);
  DeliveryFailure failure;
  failure.reason = reason;
  failure.kind = kind;
  // Any earlier record counts, whatever its kind. After askRetry the count is 0, so the next
  // failure is again number 1 and waits one minute.
  failure.tries = before == failures_.end() ? 1 : before->second.tries + 1;
  failure.failedAt = now;
  if (kind == FailureKind::temporary) failure.nextTry = now + retryDelayAfter(failure.tries);
  // The fresh record replaces the old one whole, which also resets retryAsked and leaves a
  // permanent failure without a next try.
  failures_[messageId] = std::move(failure);
  ++recordings_;
  save();
}

void DeliveryFailures::clear(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  // The file is rewritten only if a record was really there.
  if (failures_.erase(messageId)) save();
}

void DeliveryFailures::keepOnly(const std::set<std::string>& messageIds) {
  std::lock_guard lock(mutex_);
  // An empty set drops every record, so the caller must pass the messages of all Outboxes
  // together.
  if (std::erase_if(failures_,
                    [&](const auto& entry) { return !messageIds.contains(entry.first); }))
    save();
}

bool DeliveryFailures::hasRecord(const std::string& messageId) const {
  std::lock_guard lock(mutex_);
  return failures_.contains(messageId);
}

bool DeliveryFailures::askRetry(const std::string& messageId, double now) {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(messageId);
  if (found == failures_.end()) return false;
  // Setting a next try is what makes a permanent failure due: its kind stays, but isPermanent
  // turns false until the next failure is recorded.
  found->second.nextTry = now;
  found->second.tries = 0;
  found->second.retryAsked = true;
  save();
  return true;
}

std::optional<std::string> DeliveryFailures::reasonFor(const std::string& messageId) const {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(messageId);
  if (found == failures_.end()) return std::nullopt;
  return found->second.reason;
}

std::optional<DeliveryFailure> DeliveryFailures::failureFor(const std::string& messageId) const {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(messageId);
  if (found == failures_.end()) return std::nullopt;
  return found->second;
}

bool DeliveryFailures::isDue(const std::string& messageId, double now) const {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(messageId);
  // No record means no failure to wait for. A record without a next try is not due at any time.
  return found == failures_.end() || found->second.isDue(now);
}

std::uint64_t DeliveryFailures::recordings() const {
  std::lock_guard lock(mutex_);
  return recordings_;
}

// Must be called with the mutex held, since it walks the map and does not lock.
void DeliveryFailures::save() {
  rt::AutoreleasePool pool;
  auto dictionary = NSMutableDictionary::make();
  for (const auto& [messageId, failure] : failures_)
    sel::setObject_forKey(dictionary, storedForm(failure), NSString::make(messageId));
  // A failed write is only logged. The map in memory stays as changed, and the next change writes
  // it all again.
  if (!PropertyList::writeToFile(dictionary, path_, true))
    NSLog("Delivery queue: the record of failed deliveries %s cannot be written", path_.c_str());
}

void recordDeliveryFailure(id object, NSError* error) {
  auto* message = rt::cast<Message>(object);
  DeliveryHome* delivering = deliveryHome();
  if (!message || !delivering) return;
  std::string reason = error ? toUTF8(error->localizedDescription()) : "The delivery failed.";
  // A missing error, or any code other than the permanent one, counts as temporary and is tried
  // again.
  FailureKind kind = error && error->code() == deliveryFailedPermanently ? FailureKind::permanent
                                                                         : FailureKind::temporary;
  double now = Clock::now();
  delivering->failures.record(message->stableID(), reason, kind, now);
  // Read back because record works out the next try from the count. A third failure in a row is
  // due 240 seconds after `now` and is logged as 4 min.
  std::optional<DeliveryFailure> recorded = delivering->failures.failureFor(message->stableID());
  if (recorded && recorded->nextTry)
    NSLog("Delivery queue: %@ was not delivered: %s (tried again in %d min)", message->messageID(),
          reason.c_str(), static_cast<int>(std::lround((*recorded->nextTry - now) / 60)));
  else
    NSLog("Delivery queue: %@ was not delivered: %s (not tried again until a retry)",
          message->messageID(), reason.c_str());
  // triedAgain follows from whether a next try was set, so a permanent failure is told with false.
  tellDelivery(DeliveryEvent::Kind::failed, message, reason,
               recorded && recorded->nextTry.has_value());
}

std::optional<std::string> deliveryFailureOf(const Message* message) {
  DeliveryHome* delivering = deliveryHome();
  if (!message || !delivering) return std::nullopt;
  return delivering->failures.reasonFor(message->stableID());
}

std::optional<DeliveryFailure> deliveryFailureRecordOf(const Message* message) {
  DeliveryHome* delivering = deliveryHome();
  if (!message || !delivering) return std::nullopt;
  return delivering->failures.failureFor(message->stableID());
}

}  // namespace host
