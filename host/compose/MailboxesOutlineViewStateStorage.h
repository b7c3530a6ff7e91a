// What the mailbox list shows, kept for the main window: among it, whether the Outbox is shown.
#pragma once

#include <atomic>
#include <string>

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"sharedInstance", id()> sharedInstance;
inline constexpr rt::Selector<"setShouldShowOutbox:", void(BOOL)> setShouldShowOutbox;
inline constexpr rt::Selector<"shouldShowOutbox", BOOL()> shouldShowOutbox;
}  // namespace sel

namespace host {

struct MailboxesOutlineViewStateStorage : NSObject {
  DEFERRO_OBJECT(MailboxesOutlineViewStateStorage, NSObject);
  // Set from the delivery queue's thread, read from the main thread.
  std::atomic<BOOL> showsOutbox{NO};

  BOOL shouldShowOutbox() const { return showsOutbox.load(); }
  void setShouldShowOutbox(BOOL shows) { showsOutbox.store(shows); }
};

}  // namespace host
