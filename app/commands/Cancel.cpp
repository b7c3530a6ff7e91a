// `deferro-mail cancel`: takes a message that waits in the Outbox back into Drafts, unchanged and
// with its ID, so that it does not leave; reopen or reschedule queues it again.
//
// It works beside a running host without starting one: only the store is opened, and the move is
// made under the home's delivery lock, so that a pass of any process on the home sees the
// message either queued or in Drafts. A pass that is delivering is waited for; a message it sent
// meanwhile is not cancelled.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Exit.h"
#include "app/MessageIds.h"
#include "app/MessageJson.h"
#include "app/commands/Commands.h"
#include "host/MailHost.h"
#include "host/delivery/HomeLock.h"
#include "host/store/MailStore.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/Objc.h"

namespace app::commands::cancel {
namespace {

std::string id;

// The home's delivery lock while it lives, when it could be taken.
class DeliveryLockHeld {
 public:
  explicit DeliveryLockHeld(host::HomeLock& lock) : lock_(lock), held_(lock.lockDelivery()) {}
  ~DeliveryLockHeld() {
    if (held_) lock_.unlockDelivery();
  }
  DeliveryLockHeld(const DeliveryLockHeld&) = delete;
  DeliveryLockHeld& operator=(const DeliveryLockHeld&) = delete;
  bool held() const { return held_; }

 private:
  host::HomeLock& lock_;
  bool held_;
};

std::string described(host::Message* message) {
  return message->stableID() + " \"" + toUTF8(message->subject()) + "\"";
}

host::Outcome<> cancel(const MailHome& home, const GlobalOptions& options) {
  if (auto openable = mayOpen(home); !openable) return openable;
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  host::Outcome<host::MailStore*> opened = host::openMailStoreOnly(options.hostVersion, home.root);
  if (!opened) return host::failure("the mail store cannot open: " + opened.reason());
  host::MailStore& store = **opened;
  rt::AutoreleasePool pool;
  auto named = messageNamed(store, id);
  if (!named) return named.failed();
  rt::Ref<host::Message> message = *named;
  bool wasQueued = message->mailbox()->kind() == host::MailboxKind::outbox;

  host::HomeLock& lock = host::HomeLock::of(home.root);
  DeliveryLockHeld held(lock);
  if (!held.held())
    return host::failure("the home's delivery lock " + lock.path() +
                         " cannot be taken; nothing was cancelled");
  // A pass that was delivering has ended: the message may have left meanwhile.
  store.rescan();
  host::Mailbox* now = message->mailbox();
  if (!now) return host::failure(described(message) + " is no longer in any mailbox");
  if (now->kind() != host::MailboxKind::outbox) {
    std::string where = "it is in " + mailboxNameOf(message);
    if (wasQueued && now->kind() == host::MailboxKind::sent)
      return host::failure(described(message) + " was being delivered and has left (" + where +
                           "); it is not cancelled");
    return host::failure(described(message) + " is not waiting in the Outbox (" + where +
                         "); there is nothing to cancel");
  }
  if (auto moved = store.moveMessage(message, store.mailbox(host::MailboxKind::drafts)); !moved)
    return host::failure("cannot move " + described(message) + " into Drafts: " + moved.reason());
  std::cout << "cancelled: " << described(message)
            << " is in Drafts, unchanged; reopen or reschedule it to queue it again\n";
  return {};
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "cancel",
      "take a message that waits in the Outbox back into Drafts, unchanged and with its ID, so "
      "that it does not leave. It works beside a running host: a delivery in progress is waited "
      "for, and a message that it sent meanwhile is not cancelled (exit 1)");
  command
      ->add_option("ID", id,
                   "the ID that list prints, or any prefix of it that no other ID "
                   "begins with")
      ->required();
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  return exitStatusOf(cancel(home, options));
}

}  // namespace app::commands::cancel
