// Working in a compose window as a person does, for compose and reopen: each is ended by
// pressing Send, by the Message menu's schedule command answered in its dialog, or by saving a
// draft. And the windows a person meets on the way, opened for inspect and screenshot to look
// at.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/DialogAnswers.h"
#include "app/MailHome.h"
#include "app/Options.h"
#include "app/WhenAnswer.h"
#include "host/support/Outcome.h"
#include "platform/runtime/Ref.h"

namespace CLI {
class App;
}
struct NSObject;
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

// The ending as the command line gives it: --send [--keep|--now|--cancel], --later WHEN or
// --draft.
struct EndingOptions {
  bool send = false, keep = false, now = false, cancel = false, draft = false;
  std::string later;
};

// Adds the ending's options to `command`, which keeps what they are given in `ending`.
void addEndingOptions(CLI::App& command, EndingOptions& ending);

// The action the options give the command (its name, as the refusal says it); a usage error
// when they give none or WHEN does not read.
host::Outcome<ComposeAction> actionOf(const std::string& command, const EndingOptions& ending);

// The editor that a command opens its window with, or why it opened none.
using OpenedEditor = host::Outcome<rt::Ref<NSObject>>;

// What compose puts into a new window. Recipients are typed into their field one after the
// other, separated by commas, as a person types them; a Bcc shows the Bcc field first.
struct ComposeInput {
  std::vector<std::string> to, cc, bcc, attachments;
  std::string from;  // one of the accounts' addresses; empty keeps the default sender
  std::string subject, body;
};

// A new compose window filled in through its controls as a person fills it: From chosen in its
// pop-up, every field typed into, each file attached. Refused when From is none of the
// accounts' addresses or a file cannot be attached.
OpenedEditor openFilledCompose(const ComposeInput& input);

// The editor, or that the release has none.
OpenedEditor editorOrNone(rt::Ref<NSObject> editor);

// Starts the host, opens the window with `open` and ends it with `action`, telling where the
// message went; the exit status.
int inComposeWindow(const MailHome& home, const GlobalOptions& options,
                    const std::function<OpenedEditor()>& open, const ComposeAction& action);

// The windows a person meets on the way: a new compose window, the schedule dialog as it opens
// (through the schedule command on a message that can be sent), and the question Send asks for a
// message that is already scheduled. Each is looked at as it stands when it opens, then closed
// without sending.
// `dialogCalendar` is the dialog with the exact date chosen and its calendar popover open, as a
// click on the date field's calendar button opens it; the mode chosen for it is put back after.
enum class InspectedWindow { compose, dialog, dialogCalendar, updateDialog };
// Opens the window on the running host and hands it to `look` as it stands, or says that it
// does not open. Send's question is asked for `scheduled` when given, else for a scheduled
// message made in memory.
host::Outcome<> lookAtWindow(InspectedWindow which, const std::function<void(NSWindow*)>& look,
                             host::Message* scheduled = nullptr);

}  // namespace app
