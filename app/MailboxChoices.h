// The mailboxes as the command line offers them: the names are the host's, the order is the
// command's own (each command lists its usual mailbox first).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "host/store/MailboxNames.h"

namespace app {

// The command-line names of `kinds`, in that order, for a parser's choices.
inline std::vector<std::string> mailboxChoices(std::initializer_list<host::MailboxKind> kinds) {
  std::vector<std::string> names;
  for (host::MailboxKind kind : kinds) names.emplace_back(host::namesOf(kind).command);
  return names;
}

// The command-line name of the mailbox of this kind.
inline std::string mailboxCommandName(host::MailboxKind kind) {
  return std::string(host::namesOf(kind).command);
}

}  // namespace app
