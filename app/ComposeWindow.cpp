/*
 * Drives a compose window through its controls and reports on the terminal what came of it. The
 * command line's ending options become one ComposeAction, which inComposeWindow applies once the
 * host is started and the given callback has opened an editor. Sending, scheduling and saving a
 * draft then end in an exit status and a line of text. Panels run modally, so the step that
 * answers one is queued on the application's UIDriver before the click that opens it. The same
 * queueing lets lookAtWindow show a panel to a callback and then cancel it.
 */
#include "app/ComposeWindow.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "app/Exit.h"
#include "app/HostSession.h"
#include "host/compose/Compose.h"
#include "host/compose/ComposeView.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/store/MessageHeaders.h"
#include "host/store/MessageParsing.h"
#include "host/viewer/MessageList.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

// The toolbar item a person knows by its place and picture; its label is in their language, so
// it is found by the identifier that stands for it.
NSToolbarItem* toolbarItemNamed(id editor, const std::string& identifier) {
  // A missing window, toolbar or item list gives null, the same as an identifier that no item has,
  // so callers have a single case to test.
  auto* window = rt::cast<NSWindow>(sel::window(editor));
  NSToolbar* toolbar = window ? sel::toolbar(window) : nullptr;
  NSArray* items = toolbar ? rt::cast<NSArray>(sel::items(toolbar)) : nullptr;
  if (!items) return nullptr;
  for (NSUInteger i = 0; i < items->count(); ++i) {
    auto* item = rt::cast<NSToolbarItem>(items->objectAtIndex(i));
    if (item && toUTF8(sel::itemIdentifier(item)) == identifier) return item;
  }
  return nullptr;
}

// Each option's text cut at its commas, except those inside quotes or angle brackets, which
// belong to a display name or an address.
std::vector<std::string> eachAddress(const std::vector<std::string>& options) {
  std::vector<std::string> addresses;
  for (const std::string& option : options) {
    std::string current;
    bool quoted = false;
    int angle = 0;
    auto keep = [&] {
      auto first = current.find_first_not_of(" \t");
      // Text of blanks only is dropped, so doubled or trailing commas add no empty address.
      if (first != std::string::npos)
        addresses.push_back(current.substr(first, current.find_last_not_of(" \t") - first + 1));
      current.clear();
    };
    for (char c : option) {
      if (c == '"') quoted = !quoted;
      if (!quoted && c == '<') ++angle;
      // The depth never goes below zero: after a stray '>' it would be -1, and no later comma
      // would find it at 0 and split.
      if (!quoted && c == '>' && angle > 0) --angle;
      if (c == ',' && !quoted && angle == 0)
        keep();
      else
        current += c;
    }
    // The last address has no comma after it, so it is kept here.
    keep();
  }
  return addresses;
}

std::string joined(const std::vector<std::string>& addresses) {
  std::string text;
  for (const std::string& address : eachAddress(addresses))
    text += (text.empty() ? "" : ", ") + address;
  return text;
}

// Where the message went, once its delivery pass is over.
void tellWhereItWent(const MailHome& home, const host::SentMessage& sent) {
  // The wait comes before the lookup, because the mailbox read below is the result being reported
  // and the pass may still change it.
  host::DeliveryQueue::shared()->waitForPass(sent.deliveryTicket);
  rt::Ref<host::Message> message =
      host::MailStore::shared()->messageWithID(sent.message->stableID());
  host::Mailbox* mailbox = message ? message->mailbox() : nullptr;
  std::string id = sent.message->stableID();
  if (mailbox && mailbox->kind() == host::MailboxKind::sent) {
    std::cout << "sent: " << id << " is in Sent\n";
    return;
  }
  // Anything not found in a mailbox of the sent kind is reported as waiting; the DeferroDate
  // header only decides between "scheduled" and "queued".
  bool scheduled = message && message->headerFields()->firstValue("DeferroDate");
  std::cout << (scheduled ? "scheduled: " : "queued: ") << id << " waits in the Outbox, "
            << toUTF8(host::listDateColumn(message).text) << "\n";
  if (auto sender = runningHostSendsIt(home)) std::cout << *sender << "\n";
}

// Carries out the action on an open editor and returns the exit status. Sending and scheduling
// share the ending below, which asks the editor what happened instead of inferring it from the
// click.
int act(const MailHome& home, id editor, const ComposeAction& action) {
  auto driver = NSApplication::shared()->driver();
  // The result is dropped on purpose: a write failure left from before, such as while the window
  // was being filled, must not be reported as this action's.
  host::MailStore::shared()->takeWriteFailure();
  if (std::holds_alternative<SaveDraft>(action)) {
    rt::Ref<host::Message> draft = host::saveAsDraft(editor);
    if (!draft) {
      // The window's own refusal is preferred; the store's write failure is only taken when the
      // window gave no reason.
      std::string why = host::lastRefusal(editor);
      if (why.empty())
        if (std::optional<std::string> failed = host::MailStore::shared()->takeWriteFailure())
          why = *failed;
      return fail("the draft could not be saved" + (why.empty() ? "" : ": " + why));
    }
    std::cout << "saved as a draft: " << draft->stableID() << "\n";
    return exitSuccess;
  }
  if (const auto* later = std::get_if<ScheduleLater>(&action)) {
    // Queued before the command is pressed, since the dialog must find its answer waiting when its
    // modal run starts.
    driver->then(answeringMainPanel(later->when));
    if (!pressScheduleCommand())
      return fail(
          "the compose window cannot send (it has no valid recipient), so it cannot "
          "schedule either; nothing was stored");
  } else {
    const auto& send = std::get<PressSend>(action);
    // Without an answer, Send's question for a scheduled message is left as Cancel leaves it,
    // and the person is told what to say.
    driver->then(answeringUpdatePanel(send.whenScheduled.value_or(UpdateAnswer::cancel)));
    bool unanswered = !send.whenScheduled;
    NSToolbarItem* sendItem = toolbarItemNamed(editor, "Send");
    if (!sendItem || !sel::isEnabled(sendItem))
      return fail("the compose window cannot send: it has no valid recipient; nothing was stored");
    UIDriver::clickToolbarItem(sendItem);
    // The queued step is used up only if a panel came, so no steps left means that Send asked its
    // question. A step still pending means it did not.
    bool asked = driver->pendingSteps() == 0;
    // The question was answered with Cancel just to get past it, so this is reported as a usage
    // error and not as the person's own cancel.
    if (asked && unanswered) {
      return fail(
          "the message is already scheduled; say --keep, --now or --cancel to answer "
          "Send's question; nothing was sent",
          exitUsageError);
    }
    if (!asked && send.whenScheduled) warn("the message was not scheduled, so Send asked nothing");
  }
  // The order of these checks matters: a recorded send wins, then a failed write, then a refusal
  // by the window. Only when none of them applies is the outcome called a cancel, which counts as
  // success.
  if (auto sent = host::lastSend(editor)) {
    tellWhereItWent(home, *sent);
    return exitSuccess;
  }
  // Nothing sent because nothing could be stored, or a send the window tried and could not
  // finish, is not a person's cancel.
  if (std::optional<std::string> failed = host::MailStore::shared()->takeWriteFailure())
    return fail("the message cannot be stored: " + *failed + "; nothing was sent");
  if (std::string why = host::lastRefusal(editor); !why.empty())
    return fail(why + "; nothing was stored");
  std::cout << "cancelled: nothing was sent\n";
  return exitSuccess;
}

// Hands the panel of the modal run that `open` starts to `look`, then closes it as Cancel does.
bool lookAtPanelThatOpens(const std::function<void(NSWindow*)>& look,
                          const std::function<void()>& open) {
  // Stays false when `open` brings up no panel, which is how callers learn of it. The look comes
  // before the click, because the click ends the panel.
  bool shown = false;
  NSApplication::shared()->driver()->then([&](NSWindow* panel) {
    shown = true;
    look(panel);
    UIDriver::click(buttonSending(panel, "cancelDialog:"));
  });
  open();
  return shown;
}

}  // namespace

// The options are bound to the fields of `ending`, which are filled when the command line is
// parsed, so `ending` has to live until then.
void addEndingOptions(CLI::App& command, EndingOptions& ending) {
  auto* send = command.add_flag("--send", ending.send,
                                "press Send (a message whose source is scheduled asks first)");
  auto* keep =
      command.add_flag("--keep", ending.keep, "answer Send's question: keep the existing schedule");
  auto* now = command.add_flag("--now", ending.now, "answer Send's question: send at once");
  auto* cancel = command.add_flag("--cancel", ending.cancel, "answer Send's question: cancel");
  auto* later = command.add_option(
      "--later", ending.later,
      "choose Message > Deferro (Shift-Option-Command-D) and answer its dialog: in:N(m|h|d), "
      "today:HH:MM, tomorrow:HH:MM, workday:HH:MM, at:TIME (ISO 8601 with offset) or cancel");
  auto* draft = command.add_flag("--draft", ending.draft, "save the message as a draft");
  // An answer to Send's question makes sense only along with --send, and only one may be given.
  // The three endings --send, --later and --draft shut each other out as well.
  for (auto* answer : {keep, now, cancel}) answer->needs(send);
  keep->excludes(now)->excludes(cancel);
  now->excludes(cancel);
  send->excludes(later)->excludes(draft);
  later->excludes(draft);
}

// Relies on addEndingOptions for options that do not conflict; given several, a draft wins over
// --later, and --later over --send. An empty --later counts as not given. A plain --send leaves
// whenScheduled empty, which act needs to tell "no answer" from a chosen cancel.
host::Outcome<ComposeAction> actionOf(const std::string& command, const EndingOptions& ending) {
  if (!ending.send && ending.later.empty() && !ending.draft)
    return host::failure(command + " needs one of --send, --later WHEN and --draft");
  if (ending.draft) return ComposeAction{SaveDraft{}};
  if (!ending.later.empty()) {
    auto when = readWhen(ending.later);
    if (!when) return when.failed();
    return ComposeAction{ScheduleLater{*when}};
  }
  PressSend send;
  if (ending.keep) send.whenScheduled = UpdateAnswer::keep;
  if (ending.now) send.whenScheduled = UpdateAnswer::sendNow;
  if (ending.cancel) send.whenScheduled = UpdateAnswer::cancel;
  return ComposeAction{send};
}

OpenedEditor openFilledCompose(const ComposeInput& input) {
  rt::Ref<NSObject> editor = host::openCompose({});
  host::ComposeDocument* document = host::composeDocumentOf(editor);
  host::ComposeView* view = document ? document->view() : nullptr;
  if (!view) return host::failure("this release has no compose window");
  if (!input.from.empty()) {
    auto senders = host::ComposeDocument::senders();
    auto found = std::find(senders.begin(), senders.end(), input.from);
    if (found == senders.end())
      return host::failure("--from " + input.from + " is no address of this home's accounts (" +
                           joined(senders) + "); nothing was stored");
    // The position in the senders list is used as the pop-up's index, so both must keep the same
    // order: the second sender is picked as item 1.
    UIDriver::pick(view->fromPopUp(), found - senders.begin());
  }
  // Must come before the table below, which asks the view for its Bcc field while it is being
  // built.
  if (!input.bcc.empty()) view->showBccField();
  const std::pair<NSTextField*, std::string> typing[] = {{view->toField(), joined(input.to)},
                                                         {view->ccField(), joined(input.cc)},
                                                         {view->bccField(), joined(input.bcc)},
                                                         {view->subjectField(), input.subject},
                                                         {view->bodyField(), input.body}};
  // Empty texts are not typed, so a field keeps whatever the new window put there.
  for (const auto& [field, text] : typing)
    if (field && !text.empty()) UIDriver::type(field, NSString::make(text));
  // The first file that cannot be attached ends the filling, and the later ones are not tried.
  for (const std::string& path : input.attachments)
    if (auto attached = document->attach(path); !attached)
      return host::failure(attached.reason() + "; nothing was stored");
  return editor;
}

OpenedEditor editorOrNone(rt::Ref<NSObject> editor) {
  if (editor) return editor;
  return host::failure("this release has no compose window");
}

// The order of the locals matters: the editor is released first, then the pool drains, and the
// session goes last, so the host outlasts everything opened on it.
int inComposeWindow(const MailHome& home, const GlobalOptions& options,
                    const std::function<OpenedEditor()>& open, const ComposeAction& action) {
  auto session = startHostOn(home, options);
  if (!session) return fail(session.reason());
  rt::AutoreleasePool pool;
  OpenedEditor opened = open();
  return opened ? act(home, *opened, action) : fail(opened.reason());
}

host::Outcome<> lookAtWindow(InspectedWindow which, const std::function<void(NSWindow*)>& look,
                             host::Message* scheduled) {
  if (which == InspectedWindow::compose) {
    rt::Ref<NSObject> editor = host::openCompose({});
    if (!editor) return host::failure("this release has no compose window");
    look(rt::cast<NSWindow>(sel::window(editor)));
    return {};
  }
  if (which == InspectedWindow::dialog || which == InspectedWindow::dialogCalendar) {
    // The recipient is needed because the schedule command does not open its dialog for a message
    // that cannot be sent.
    host::ComposeFields inspected;
    inspected.to = "bob@example.org";
    inspected.subject = "Inspected";
    rt::Ref<NSObject> editor = host::openCompose(inspected);
    bool calendar = which == InspectedWindow::dialogCalendar;
    // Choosing the exact date and closing its calendar write the mode and the date into the
    // defaults, as every choice in the dialog does; a look puts the person's last choices back.
    NSString* const touched[] = {"VTDFDeferroMode"_ns, "VTDFDeferroDate"_ns};
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    NSDictionary* stored = defaults->persistentValues();
    // The references keep the old values alive while the dialog overwrites them. A null entry
    // records that the key was not stored.
    std::vector<rt::Ref<NSObject>> last;
    for (NSString* key : touched) last.emplace_back(stored ? stored->objectForKey(key) : nil);
    bool opened = true;
    auto looking = [&](NSWindow* panel) {
      if (calendar) opened = openExactDateCalendar(panel);
      look(panel);
    };
    bool shown = editor && lookAtPanelThatOpens(looking, [] { pressScheduleCommand(); });
    // Runs before the failure returns below, so the choices are put back even when the popover did
    // not open. A key that was not stored before is removed, not written with a value.
    for (std::size_t i = 0; calendar && i < std::size(touched); ++i) {
      NSString* key = touched[i];
      if (last[i])
        defaults->setObjectForKey(last[i].get(), key);
      else
        defaults->removeObjectForKey(key);
    }
    if (!shown) return host::failure("the schedule command opened no dialog");
    if (!opened) return host::failure("the date field's calendar button opened no popover");
    return {};
  }
  // Without one of the home's, a message scheduled an hour ahead, as a window reopened on a
  // queued one holds it.
  rt::Ref<host::Message> reopened(scheduled);
  if (!reopened) {
    std::string schedule =
        host::headerDateText(Clock::now() + Clock::referenceDateFrom1970 + 3600, 0);
    reopened = host::Message::makeOutgoing(
        "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: Inspected\r\nDate: " + schedule +
        "\r\nDeferroDate: " + schedule + "\r\n\r\nLater.\r\n");
  }
  // A message that could not be made, an editor that did not open and a missing Send item all pass
  // on as null and end in the one failure below.
  rt::Ref<NSObject> editor = reopened ? host::reopenCompose(reopened) : nullptr;
  NSToolbarItem* sendItem = editor ? toolbarItemNamed(editor, "Send") : nullptr;
  if (!sendItem ||
      !lookAtPanelThatOpens(look, [sendItem] { UIDriver::clickToolbarItem(sendItem); }))
    return host::failure("Send asked no question for a scheduled message");
  return {};
}

}  // namespace app
