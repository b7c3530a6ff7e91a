// The IDs a person types: a message's stable identifier (its maildir unique name, which stays
// through moves, flags a mail reader sets and edits from a compose window), or any prefix of it
// that no other message's ID begins with, as git takes a commit's.
#pragma once

#include <string>

#include "host/support/Outcome.h"
#include "platform/runtime/Ref.h"

namespace host {
class MailStore;
struct Message;
}  // namespace host

namespace app {

// The one message in any mailbox of `store` whose ID is `typed` or begins with it. Refused, in
// one line, for a text no ID begins with ("no message has the ID X") and for a prefix that
// several share, naming them.
host::Outcome<rt::Ref<host::Message>> messageNamed(const host::MailStore& store,
                                                   const std::string& typed);

}  // namespace app
