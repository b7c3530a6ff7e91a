#include "host/delivery/DeliveryFailures.h"

#include "host/delivery/DeliveryEvents.h"
#include "host/delivery/DeliveryHome.h"
#include "host/store/Message.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Objc.h"

namespace host {

std::string deliveryFailuresPath(const std::string& home) {
  return home + "/Library/Mail/DeliveryFailures.plist";
}

DeliveryFailures::DeliveryFailures(std::string path) : path_(std::move(path)) {
  reload();
}

void DeliveryFailures::reload() {
  rt::AutoreleasePool pool;
  std::map<std::string, std::string> read;
  if (auto* stored = rt::dynamicCast<NSDictionary>(PropertyList::fromFile(path_)))
    for (const NSDictionary::Entry& entry : *stored)
      if (rt::dynamicCast<NSString>(entry.key) && rt::dynamicCast<NSString>(entry.value))
        read[toUTF8(entry.key)] = toUTF8(entry.value);
  std::lock_guard lock(mutex_);
  reasons_ = std::move(read);
}

void DeliveryFailures::record(const std::string& messageId, const std::string& reason) {
  std::lock_guard lock(mutex_);
  reasons_[messageId] = reason;
  ++recordings_;
  save();
}

void DeliveryFailures::clear(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  if (reasons_.erase(messageId)) save();
}

std::optional<std::string> DeliveryFailures::reasonFor(const std::string& messageId) const {
  std::lock_guard lock(mutex_);
  auto found = reasons_.find(messageId);
  if (found == reasons_.end()) return std::nullopt;
  return found->second;
}

std::uint64_t DeliveryFailures::recordings() const {
  std::lock_guard lock(mutex_);
  return recordings_;
}

void DeliveryFailures::save() {
  rt::AutoreleasePool pool;
  auto dictionary = NSMutableDictionary::make();
  for (const auto& [messageId, reason] : reasons_)
    sel::setObject_forKey(dictionary, NSString::make(reason), NSString::make(messageId));
  PropertyList::writeToFile(dictionary, path_, true);
}

void recordDeliveryFailure(id object, NSError* error) {
  auto* message = rt::cast<Message>(object);
  DeliveryHome* delivering = deliveryHome();
  if (!message || !delivering) return;
  std::string reason = error ? toUTF8(error->localizedDescription()) : "The delivery failed.";
  NSLog("Delivery queue: %@ was not delivered: %s", message->messageID(), reason.c_str());
  delivering->failures.record(message->stableID(), reason);
  tellDelivery(DeliveryEvent::Kind::failed, message, reason);
}

std::optional<std::string> deliveryFailureOf(const Message* message) {
  DeliveryHome* delivering = deliveryHome();
  if (!message || !delivering) return std::nullopt;
  return delivering->failures.reasonFor(message->stableID());
}

}  // namespace host
