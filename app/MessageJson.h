// A stored message's facts as `list` and `show` print them, the same in both: its mailbox by
// the command line's name, a header's raw text, and why its last delivery failed; null for what
// it lacks.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host {
struct Message;
}

namespace app {

// The mailbox as the command line names it; "delivered" for a message of the local drop.
std::string mailboxNameOf(host::Message* message);

// The first value of the header field, as written in the message.
nlohmann::json headerOrNull(host::Message* message, std::string_view name);

nlohmann::json deliveryFailureOrNull(host::Message* message);

// What the host does about the failure: {kind ("permanent" or "temporary"), tries, next_try,
// next_try_local (null for a failure that waits for a retry), retry_asked}, or null.
nlohmann::json deliveryStateOrNull(host::Message* message);

// For people: the reason and what the host does about it, "550 5.1.1 No such recipient; failed
// for good, not tried again until deferro-mail retry ID"; nothing without a failure.
std::optional<std::string> deliveryFailureText(host::Message* message);

}  // namespace app
