/*
 * Turns the ID a person types into one stored message or a one-line refusal. An exact match is
 * tried first; failing that, messageNamed scans the mailboxes of each account for IDs with that
 * prefix. Only a single hit succeeds.
 */
#include "app/MessageIds.h"

#include <algorithm>
#include <vector>

#include "host/store/MailStore.h"
#include "host/store/MailboxNames.h"

namespace app {
namespace {

// How many of the IDs an ambiguous prefix matches the refusal names.
constexpr std::size_t namedCandidates = 5;

}  // namespace

host::Outcome<rt::Ref<host::Message>> messageNamed(const host::MailStore& store,
                                                   const std::string& typed) {
  // A complete ID wins even if a longer ID also begins with it.
  if (rt::Ref<host::Message> exact = store.messageWithID(typed); exact && !typed.empty())
    return exact;
  std::vector<rt::Ref<host::Message>> matching;
  // Every ID begins with the empty text, so it is kept out of the scan and ends as not found.
  if (!typed.empty())
    for (const rt::Ref<host::MailAccount>& account : store.accounts())
      for (host::MailboxKind kind : host::everyMailboxKind)
        for (const rt::Ref<host::Message>& message : store.messagesIn(account->mailbox(kind)))
          if (message->stableID().starts_with(typed)) matching.push_back(message);
  if (matching.size() == 1) return matching.front();
  if (matching.empty()) return host::failure("no message has the ID " + typed);
  std::vector<std::string> ids;
  for (const rt::Ref<host::Message>& message : matching) ids.push_back(message->stableID());
  // Sorting makes the refusal independent of the scan order. With 8 matches it names the first
  // five and adds "and 3 more".
  std::sort(ids.begin(), ids.end());
  std::string named;
  for (std::size_t i = 0; i < ids.size() && i < namedCandidates; ++i)
    named += (i ? ", " : "") + ids[i];
  if (ids.size() > namedCandidates)
    named += " and " + std::to_string(ids.size() - namedCandidates) + " more";
  return host::failure("the ID " + typed + " is ambiguous: " + std::to_string(ids.size()) +
                       " messages have an ID that begins with it (" + named + ")");
}

}  // namespace app
