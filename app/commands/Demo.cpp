// `deferro-mail demo`: the whole road of one scheduled message in a fresh mail home on a virtual
// clock, told step by step.
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/DialogAnswers.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MailHome.h"
#include "app/commands/Commands.h"
#include "host/compose/Compose.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/transport/LocalDropTransport.h"
#include "host/viewer/MessageList.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/Objc.h"

namespace app::commands::demo {
namespace {

constexpr const char* demoStart = "2026-03-02T09:00:00Z";
constexpr long scheduledMinutes = 3;
constexpr double demoRun = 4 * 60;

// Told as the demo's, since it fails in a home of its own and not in the person's.
int failDemo(const std::string& problem) {
  return fail("demo: " + problem);
}

double since1970() {
  return Clock::now() + Clock::referenceDateFrom1970;
}

std::string clockText(double since1970) {
  std::time_t seconds = static_cast<std::time_t>(since1970);
  char text[32];
  std::strftime(text, sizeof text, "%H:%M:%S UTC", std::gmtime(&seconds));
  return text;
}

// When the local drop received the newest of its messages: its file's time.
std::optional<double> lastDelivery(const MailHome& home) {
  std::optional<double> newest;
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::directory_iterator(host::localDropFoldersOf(home.root).arrived, ignored)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0) continue;
    double at = info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9;
    if (!newest || at > *newest) newest = at;
  }
  return newest;
}

// The value of the one date picker that the dialog's mode enables.
// The date a person reads in the dialog's enabled date picker, whatever kind of picker the nib
// chose for it.
std::string enabledDateIn(NSView* view) {
  if (auto* picker = rt::dynamicCast<NSDatePicker>(view); picker && sel::isEnabled(picker))
    return toUTF8(sel::stringValue(picker));
  for (const auto& child : view->subviewList())
    if (std::string found = enabledDateIn(child.get()); !found.empty()) return found;
  return {};
}

void showRow(host::Message* message) {
  std::cout << "  " << toUTF8(host::listDateColumn(message).text) << "  "
            << toUTF8(message->subject()) << "\n";
}

// Steps 2 to 4, on the host started on the fresh home; the host has stopped when this returns.
host::Outcome<> scheduleAndDeliver(const MailHome& home, const GlobalOptions& options) {
  auto session = startHostOn(home, options);
  if (!session) return session.failed();
  rt::AutoreleasePool pool;
  host::ComposeFields minutes;
  minutes.to = "Bob <bob@example.org>";
  minutes.subject = "The minutes, a little later";
  minutes.body = "Bob, here are the minutes of this morning's meeting.";
  rt::Ref<NSObject> editor = host::openCompose(minutes);
  auto driver = NSApplication::shared()->driver();
  driver->then(answeringMainPanel(AfterDistance{scheduledMinutes, 0}));
  if (!editor || !pressScheduleCommand())
    return host::failure("the compose window could not schedule its message");
  auto sent = host::lastSend(editor);
  if (!sent) return host::failure("the dialog scheduled nothing");
  host::DeliveryQueue::shared()->waitForPass(sent->deliveryTicket);
  rt::Ref<host::Message> queued =
      host::MailStore::shared()->messageWithID(sent->message->stableID());
  std::cout << "2. A compose window to Bob. Message > Deferro (Shift-Option-Command-D) opens the\n"
               "   dialog, answered \"in "
            << scheduledMinutes
            << " minutes\" through its controls: "
               "the message is stamped\n   for "
            << queued->headerFields()->firstValue("DeferroDate").value_or("")
            << " and waits in the Outbox, held back by the\n   delivery gate, with its "
               "clock-face label:\n";
  showRow(queued);

  // The command again, on a window reopened on the scheduled message: the dialog opens on its
  // schedule, and Cancel leaves it as it is.
  rt::Ref<NSObject> reopened = host::reopenCompose(queued);
  std::string openedOn;
  driver->then([&](NSWindow* panel) {
    openedOn = enabledDateIn(rt::cast<NSView>(sel::contentView(panel)));
    UIDriver::click(buttonSending(panel, "cancelDialog:"));
  });
  pressScheduleCommand();
  sel::close(reopened);
  std::cout << "   Reopened, the same command opens the dialog in exact-date mode on "
            << (openedOn.empty() ? std::string("(nothing)") : openedOn)
            << ";\n   Cancel leaves the schedule as it is.\n";
  std::cout << "3. The host runs for four minutes; its queue passes every 20 seconds.\n";
  NSRunLoop::current()->runUntil(Clock::now() + demoRun, "kCFRunLoopDefaultMode");
  auto inSent = host::MailStore::shared()->messagesIn(host::MailboxKind::sent);
  auto deliveredAt = lastDelivery(home);
  if (inSent.empty() || !deliveredAt) return host::failure("the message did not leave");
  std::cout << "4. It left on the first pass at or after its time, at " << clockText(*deliveredAt)
            << ", and is in Sent now,\n   listed without a label:\n";
  for (const auto& message : inSent) showRow(message);
  std::cout
      << "   The local drop received it (in the home's Delivered folder, removed with the home\n"
         "   when the demo ends).\n";
  return {};
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  return cli.add_subcommand("demo",
                            "the whole road of one scheduled message in a fresh mail home on a "
                            "virtual clock: composed, scheduled through the dialog, held back "
                            "with its label, the dialog again on the scheduled message, and "
                            "leaving on time");
}

// In a home of its own, not the one the options name.
int run(const MailHome&, const GlobalOptions& options) {
  std::string folder = (std::filesystem::temp_directory_path() / "deferro-demo-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return failDemo("cannot make a folder for the mail home");
  MailHome home{folder + "/home"};
  struct Cleanup {
    std::string folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{folder};
  if (options.now.empty()) ProcessSettings::useVirtualClock(*parseInstant(demoStart));

  auto bundle = bundleBesideProgram();
  if (!bundle) return failDemo(bundle.reason());
  if (auto made = initializeMailHome(home, *bundle); !made) return failDemo(made.reason());
  if (auto account = setUpAccount(home, "ada@example.com"); !account)
    return failDemo(account.reason());
  std::cout << "1. A fresh mail home with Deferro installed and an account for ada@example.com,\n"
               "   on a virtual clock that starts at "
            << clockText(since1970()) << ".\n";

  auto delivered = scheduleAndDeliver(home, options);
  return delivered ? exitSuccess : failDemo(delivered.reason());
}

}  // namespace app::commands::demo
