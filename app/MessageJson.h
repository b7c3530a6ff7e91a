// A stored message's facts as `list` and `show` print them, the same in both: its mailbox by
// the command line's name, a header's raw text, and why its last delivery failed; null for what
// it lacks.
#pragma once

#include <nlohmann/json.hpp>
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

}  // namespace app
