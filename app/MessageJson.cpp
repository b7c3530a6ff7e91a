#include "app/MessageJson.h"

#include "app/MailboxChoices.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/store/MailStore.h"
#include "host/store/MailboxNames.h"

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

}  // namespace app
