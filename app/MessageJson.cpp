/*
 * Turns a message's mailbox, header fields and delivery failure into the values that commands
 * print. An absent fact becomes JSON null, or nothing in deliveryFailureText, so callers can pass
 * it straight on. The message itself has to be non-null, as its mailbox and headers are read
 * without a test.
 */
#include "app/MessageJson.h"

#include "app/MailboxChoices.h"
#include "app/OutboxSummary.h"
#include "app/TimeText.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/store/MailStore.h"
#include "host/store/MailboxNames.h"
#include "platform/foundation/Clock.h"

namespace app {

std::string mailboxNameOf(host::Message* message) {
  host::Mailbox* mailbox = message->mailbox();
  return mailbox ? mailboxCommandName(mailbox->kind()) : std::string(host::deliveredCommandName);
}

nlohmann::json headerOrNull(host::Message* message, std::string_view name) {
  auto value = message->headerFields()->firstValue(name);
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json deliveryFailureOrNull(host::Message* message) {
  auto reason = host::deliveryFailureOf(message);
  return reason ? nlohmann::json(*reason) : nlohmann::json(nullptr);
}

nlohmann::json deliveryStateOrNull(host::Message* message) {
  auto failure = host::deliveryFailureRecordOf(message);
  if (!failure) return nullptr;
  // Both times are null when the record holds no next try; otherwise the same instant is written
  // twice, once by isoTimeText and once by localTimeText.
  return {{"kind", failure->kind == host::FailureKind::permanent ? "permanent" : "temporary"},
          {"tries", failure->tries},
          {"next_try", failure->nextTry ? nlohmann::json(isoTimeText(*failure->nextTry))
                                        : nlohmann::json(nullptr)},
          {"next_try_local", failure->nextTry ? nlohmann::json(localTimeText(*failure->nextTry))
                                              : nlohmann::json(nullptr)},
          {"retry_asked", failure->retryAsked}};
}

std::optional<std::string> deliveryFailureText(host::Message* message) {
  auto failure = host::deliveryFailureRecordOf(message);
  if (!failure) return std::nullopt;
  // The clock is read at each call, so the text for an unchanged failure may differ between calls.
  return failure->reason + "; " + failureStateText(*failure, message->stableID(), Clock::now());
}

}  // namespace app
