// The accounts of a mail home as the host's preferences configure them: the dictionaries under
// `MailAccounts` in the standard user defaults, each with an `AccountPath`; without any, one
// local account "On My Mac" in Library/Mail/Local.
#pragma once

#include <string>
#include <vector>

#include "host/support/Outcome.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/runtime/Objc.h"

namespace host {

// The settings of each configured account, in the order of the defaults. A failure when the
// defaults file is there but cannot be read: its accounts are unknown, and taking the local
// account in their place would deliver mail meant for a server into the local drop.
Outcome<std::vector<rt::Ref<NSDictionary>>> configuredAccounts();

// Where an account's mailboxes are: its `AccountPath`, taken from `home` unless absolute.
std::string accountFolder(const std::string& home, NSDictionary* settings);

}  // namespace host
