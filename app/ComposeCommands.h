// The commands that work in a compose window as a person does: compose and reopen, each ended
// by pressing Send, by the Message menu's schedule command answered in its dialog, or by saving
// a draft.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/DialogAnswers.h"
#include "app/MailHome.h"
#include "app/Options.h"
#include "app/WhenAnswer.h"
#include "host/support/Outcome.h"

struct NSWindow;
namespace host {
struct Message;
}

namespace app {

// Send; the answer for the question a message that is already scheduled gets, when given.
struct PressSend {
  std::optional<UpdateAnswer> whenScheduled;
};
// The Message menu's schedule command, its dialog answered with `when`.
struct ScheduleLater {
  WhenAnswer when;
};
struct SaveDraft {};

using ComposeAction = std::variant<PressSend, ScheduleLater, SaveDraft>;

struct NewMessage {
  std::string to;
  std::string subject;
  std::string body;
};

int composeMessage(const MailHome& home, const GlobalOptions& options, const NewMessage& fields,
                   const ComposeAction& action);
// A compose window on the stored message `id`, as a person reopens a draft or a queued one.
int reopenMessage(const MailHome& home, const GlobalOptions& options, const std::string& id,
                  const ComposeAction& action);

// The windows a person meets on the way: a new compose window, the schedule dialog as it opens
// (through the schedule command on a message that can be sent), and the question Send asks for a
// message that is already scheduled. Each is printed as it stands when it opens, then closed
// without sending.
enum class InspectedWindow { compose, dialog, updateDialog };
// Opens the window on the running host and hands it to `look` as it stands, or says that it
// does not open. Send's question is asked for `scheduled` when given, else for a scheduled
// message made in memory.
host::Outcome<> lookAtWindow(InspectedWindow which,
                                        const std::function<void(NSWindow*)>& look,
                                        host::Message* scheduled = nullptr);
int inspectWindow(const MailHome& home, const GlobalOptions& options, InspectedWindow which,
                  bool json);

}  // namespace app
