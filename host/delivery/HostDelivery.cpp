#include "host/delivery/HostDelivery.h"

#include <map>
#include <mutex>

#include "host/delivery/DeliveryHome.h"
#include "host/store/MailAccount.h"
#include "host/store/Message.h"
#include "host/transport/Sha256.h"
#include "host/transport/Transport.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

std::map<std::string, std::string> settingsOf(MailAccount* account) {
  std::map<std::string, std::string> settings;
  if (!account || !account->settings()) return settings;
  for (const NSDictionary::Entry& entry : *account->settings())
    if (rt::cast<NSString>(entry.key))
      settings[toUTF8(entry.key)] = toUTF8(sel::description(entry.value));
  return settings;
}

// By message, not by thread: whoever answers the selector in the host's place may run the host's
// delivery on a thread of its own. The one who asked holds the message until it takes the
// problem, so the address stays the message's meanwhile; a pass takes what a delivery it did not
// ask for left before it delivers (deliverOne), so a problem never outlives its message for long.
struct Problems {
  std::mutex mutex;
  std::map<const Message*, std::string> byMessage;
  std::map<const Message*, std::string> digests;  // of what was delivered
};

Problems& problems() {
  static auto* const kept = new Problems;
  return *kept;
}

void keepProblem(const Message* message, std::optional<std::string> problem) {
  Problems& kept = problems();
  std::lock_guard lock(kept.mutex);
  if (problem)
    kept.byMessage[message] = std::move(*problem);
  else
    kept.byMessage.erase(message);
}

}  // namespace

Outcome<> deliverThroughTransport(const Message& message, MailAccount* account,
                                  const std::string& home, FailureKind* kind, std::string* digest) {
  auto bytes = message.rawBytes();
  if (kind) *kind = FailureKind::temporary;
  if (!bytes) return failure("The message's file cannot be read.");
  auto transport = makeTransport(transportSettings(settingsOf(account)), home);
  Outcome<> delivered = transport->deliver(*bytes);
  if (!delivered && kind) *kind = transport->lastFailureKind();
  if (delivered && digest) *digest = sha256Hex(*bytes);
  return delivered;
}

int performDelivery(id, SEL, id object, id* accountUsed) {
  auto* message = rt::cast<Message>(object);
  DeliveryHome* delivering = deliveryHome();
  if (!message || !delivering) return deliveryFailed;
  MailAccount* account = message->account();
  if (accountUsed) *accountUsed = account;
  FailureKind kind = FailureKind::temporary;
  std::string digest;
  Outcome<> delivered =
      deliverThroughTransport(*message, account, delivering->home, &kind, &digest);
  keepProblem(message, delivered ? std::nullopt : std::optional(delivered.reason()));
  if (delivered) {
    Problems& kept = problems();
    std::lock_guard lock(kept.mutex);
    kept.digests[message] = std::move(digest);
    return deliverySucceeded;
  }
  return kind == FailureKind::permanent ? deliveryFailedPermanently : deliveryFailed;
}

std::optional<std::string> takeDeliveryProblem(const Message* message) {
  Problems& kept = problems();
  std::lock_guard lock(kept.mutex);
  auto found = kept.byMessage.find(message);
  if (found == kept.byMessage.end()) return std::nullopt;
  std::string problem = std::move(found->second);
  kept.byMessage.erase(found);
  return problem;
}

std::optional<std::string> takeDeliveredDigest(const Message* message) {
  Problems& kept = problems();
  std::lock_guard lock(kept.mutex);
  auto found = kept.digests.find(message);
  if (found == kept.digests.end()) return std::nullopt;
  std::string digest = std::move(found->second);
  kept.digests.erase(found);
  return digest;
}

}  // namespace host
