// The commands that store, list and show messages: import, list and show.
#pragma once

#include <string>

#include "app/MailHome.h"
#include "app/Options.h"

namespace app {

// Stores the RFC 5322 message in FILE ("-": standard input) in the mailbox (outbox, inbox,
// drafts or sent). Into the Outbox it queues the message, and returns once the delivery pass
// that the queuing started has finished. A text that is not a message is refused, and nothing
// is stored.
int importMessage(const MailHome& home, const GlobalOptions& options, const std::string& file,
                  const std::string& mailbox);

// The messages of a mailbox (outbox, sent, drafts, inbox, or delivered: the local drop), oldest
// first, with the date column as the running release's list shows it.
int listMessages(const MailHome& home, const GlobalOptions& options, const std::string& mailbox,
                 bool json);

// One message by its ID: its headers, the viewer's header date, and its text.
int showMessage(const MailHome& home, const GlobalOptions& options, const std::string& id,
                bool json);

}  // namespace app
