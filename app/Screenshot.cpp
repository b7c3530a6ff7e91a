/*
 * Turns a request into a PNG in three stages: the mail home is copied to a scratch folder, a host
 * is started on that copy, and the requested window is rendered and written out. takeScreenshot
 * drives the order, and the scratch copy has to outlive the host, which draw starts and stops
 * within its own scope. Each kind of picture has its own way to bring up a window, but all of them
 * hand it to the same callback, which renders it while it still exists. Failures travel back as
 * Outcome values, and takeScreenshot turns those into an exit status.
 */
#include "app/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "app/AlertAnswers.h"
#include "app/ComposeCommands.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/viewer/MessageListWindow.h"
#include "host/viewer/MessageViewerWindow.h"
#include "host/transport/Transport.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The plug-in's alerts come 5 and 10 seconds after start; this is past both.
constexpr double alertWait = 15;

// A private copy of the home's Library (without its log), removed when the picture is taken.
// Accounts deliver to the copy's own local drop, so nothing that falls due leaves for real.
class ScratchHome {
 public:
  // Errors are swallowed because a destructor must not throw. An empty path means that no folder
  // was made, so there is nothing to remove.
  ~ScratchHome() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  host::Outcome<> copy(const MailHome& original) {
    // mkdtemp replaces the six X's in place, so afterwards folder_ holds the real name. When it
    // fails, the name is cleared so that the destructor does not go after a folder that this
    // object never made.
    folder_ = (fs::temp_directory_path() / "deferro-screenshot-XXXXXX").string();
    if (!::mkdtemp(folder_.data())) {
      folder_.clear();
      return host::failure("cannot make a scratch folder for the picture");
    }
    home_.root = folder_ + "/home";
    std::error_code error;
    fs::create_directories(home_.root + "/Library/Logs", error);
    // Replacing the permissions with owner_all leaves the copied mail readable by its owner alone.
    fs::permissions(home_.root, fs::perms::owner_all, fs::perm_options::replace, error);
    // If the Library cannot be opened, the iterator starts at its end and the body is skipped; the
    // error is then reported after the loop. A failed copy returns at once from inside it, leaving
    // the partial folder to the destructor.
    for (const auto& entry : fs::directory_iterator(original.root + "/Library", error)) {
      if (entry.path().filename() == "Logs") continue;
      fs::copy(entry.path(), fs::path(home_.root) / "Library" / entry.path().filename(),
               fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
      if (error)
        return host::failure("cannot copy " + entry.path().string() + ": " + error.message());
    }
    if (error)
      return host::failure("cannot read " + original.root + "/Library: " + error.message());
    return keepAccountsInside();
  }

  const MailHome& home() const { return home_; }

 private:
  // Every account of the copy keeps its mailboxes in the copy and delivers to its local drop.
  host::Outcome<> keepAccountsInside() {
    // The defaults are pointed at the copy before they are asked for, so the account changes below
    // are read from and written to the scratch home.
    NSUserDefaults::configure(home_.root, hostDefaultsDomain);
    rt::AutoreleasePool pool;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    NSArray* accounts = defaults->arrayForKey("MailAccounts"_ns);
    if (!accounts) return {};
    auto kept = NSMutableArray::make();
    for (NSUInteger index = 0; index < accounts->count(); ++index) {
      auto* account = rt::dynamicCast<NSDictionary>(accounts->objectAtIndex(index));
      if (!account) continue;
      // mutableCopy returns an object that the caller owns, and adopt takes over that reference.
      // The edits go to this copy because the dictionary from the defaults is not a mutable one.
      auto settings = rt::adopt(rt::cast<NSMutableDictionary>(sel::mutableCopy(account)));
      sel::removeObjectForKey(settings, NSString::make(host::smtpURLKey));
      std::string path =
          toUTF8(rt::dynamicCast<NSString>(settings->objectForKey("AccountPath"_ns)));
      // An absolute path would still lead to the original mailboxes, so that folder is copied in
      // and the setting rewritten. The account at index 1, for example, gets
      // Library/Mail/Copied/1; using the index keeps two accounts whose folders share a name
      // apart. A relative path is left as it stands.
      if (path.starts_with('/')) {
        std::string inside = "Library/Mail/Copied/" + std::to_string(index);
        std::error_code error;
        fs::create_directories(home_.root + "/Library/Mail/Copied", error);
        fs::copy(path, home_.root + "/" + inside,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error)
          return host::failure("cannot copy the account folder " + path + ": " +
                               error.message());
        sel::setObject_forKey(settings, NSString::make(inside), "AccountPath"_ns);
      }
      sel::addObject(kept, settings.get());
    }
    // The list is replaced as a whole and synchronized before the host starts. Entries that were
    // not dictionaries have been dropped from it.
    sel::setObject_forKey(defaults, kept.get(), "MailAccounts"_ns);
    if (!sel::synchronize(defaults))
      return host::failure("cannot write the scratch copy's accounts");
    return {};
  }

  std::string folder_;
  MailHome home_;
};

using Look = std::function<void(NSWindow*)>;

// The list window is a local, so it has to be looked at before this function returns.
host::Outcome<> lookAtList(const ScreenshotRequest& request, const Look& look) {
  auto list = host::MessageListWindow::make(host::MailStore::shared()->mailbox(request.mailbox));
  look(list->window());
  return {};
}

// A message ID takes precedence over the mailbox. A message that is found but belongs to no
// mailbox is treated like an unknown ID, and an empty mailbox is a failure as well.
host::Outcome<> lookAtViewer(const ScreenshotRequest& request, const Look& look) {
  host::MailStore* store = host::MailStore::shared();
  rt::Ref<host::Message> message;
  if (!request.messageID.empty()) {
    message = store->messageWithID(request.messageID);
    if (!message || !message->mailbox())
      return host::failure("no message has the ID " + request.messageID);
  } else {
    auto messages = store->messagesIn(request.mailbox);
    if (messages.empty())
      return host::failure("the " + std::string(host::namesOf(request.mailbox).command) +
                           " has no message to show");
    message = messages.back();
  }
  host::MessageViewerWindow viewer(message);
  look(viewer.window());
  return {};
}

// The first alert that the start-up timers bring, answered with its alternate button once it
// has been looked at.
host::Outcome<> lookAtAlert(const Look& look) {
  // The handler sets this flag, and the loop below reads it between turns of the run loop.
  bool shown = false;
  NSApplication::shared()->driver()->then([&](NSWindow* window) {
    shown = true;
    look(window);
    // The alert is modal, so it must be ended for the run loop to get on. Button 1 is the
    // alternate one; an alert with a single button gets button 0, and a window that cannot be read
    // as an alert has its modal session aborted.
    auto alert = readAlert(window);
    if (alert && !alert->buttons.empty())
      UIDriver::click(alert->buttons[alert->buttons.size() > 1 ? 1 : 0]);
    else
      sel::abortModal(NSApplication::shared());
  });
  // The run loop is turned in slices of at most one second, so the wait ends soon after an alert
  // instead of lasting to the deadline. Starting at 100, the deadline is 115 and the first slice
  // ends at 101.
  double deadline = Clock::now() + alertWait;
  while (!shown && Clock::now() < deadline)
    NSRunLoop::current()->runUntil(std::min(Clock::now() + 1, deadline), "kCFRunLoopDefaultMode");
  if (!shown)
    return host::failure("no alert came in the first " +
                         std::to_string(static_cast<int>(alertWait)) +
                         " seconds (both are suppressed or have nothing to offer)");
  return {};
}

// After the first delivery pass, what still waits in the Outbox with a schedule is held back.
host::Message* newestScheduled() {
  // The search runs from the back, where the newest message is, and stops at the first one that
  // has a DeferroDate header. The vector gives up its references on return, so the result is
  // autoreleased and lives until the caller's pool drains. The result is null when nothing is
  // scheduled.
  auto waiting = host::MailStore::shared()->messagesIn(host::MailboxKind::outbox);
  for (auto message = waiting.rbegin(); message != waiting.rend(); ++message)
    if ((*message)->headerFields()->firstValue("DeferroDate")) return autoreleased(*message);
  return nullptr;
}

// The switch has no default, so a compiler can warn when a new kind is not handled; the final
// return catches a value outside the enumeration.
host::Outcome<> lookAt(const ScreenshotRequest& request, const Look& look) {
  switch (request.kind) {
    case ScreenshotKind::compose:
      return lookAtWindow(InspectedWindow::compose, look);
    case ScreenshotKind::dialog:
      return lookAtWindow(InspectedWindow::dialog, look);
    case ScreenshotKind::updateDialog:
      return lookAtWindow(InspectedWindow::updateDialog, look, newestScheduled());
    case ScreenshotKind::list:
      return lookAtList(request, look);
    case ScreenshotKind::viewer:
      return lookAtViewer(request, look);
    case ScreenshotKind::alert:
      return lookAtAlert(look);
  }
  return host::failure("no such picture");
}

// The picture of the window, drawn on the host started for it on the scratch home; the host has
// stopped when this returns.
host::Outcome<appkit::ImageSurface> draw(const MailHome& scratch, const GlobalOptions& options,
                                         const ScreenshotRequest& request) {
  // The session is declared first so that it is destroyed last: the autorelease pool drains while
  // the host is still up, and only then does the host stop.
  auto session = startHostOn(scratch, options);
  if (!session) return session.failed();
  // The list shows what the host's first delivery pass left.
  if (host::DeliveryQueue* queue = host::DeliveryQueue::shared()) queue->waitForPass(1);
  std::optional<appkit::ImageSurface> picture;
  rt::AutoreleasePool pool;
  // Rendering happens inside the callback because the list and viewer windows are gone once lookAt
  // returns. The surface is kept outside the lambda, and a second call would replace the first
  // picture.
  auto looked = lookAt(request, [&](NSWindow* window) {
    picture.emplace(appkit::renderWindow(window, request.scale));
  });
  if (!looked) return looked.failed();
  // A look can succeed without its callback having run, so an empty picture is checked separately.
  if (!picture) return host::failure("the window was not drawn");
  // The move is explicit because the return type is an Outcome, not the surface itself; returning
  // the dereferenced optional alone would copy the pixels.
  return std::move(*picture);
}

}  // namespace

const std::vector<std::pair<std::string, ScreenshotKind>>& screenshotKinds() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<std::pair<std::string, ScreenshotKind>> kinds = {
      {"dialog", ScreenshotKind::dialog},   {"update-dialog", ScreenshotKind::updateDialog},
      {"compose", ScreenshotKind::compose}, {"list", ScreenshotKind::list},
      {"viewer", ScreenshotKind::viewer},   {"alert", ScreenshotKind::alert}};
  return kinds;
}

int takeScreenshot(const MailHome& home, const GlobalOptions& options,
                   const ScreenshotRequest& request) {
  // The home is checked before anything is copied. From the next line on, each return also removes
  // the scratch folder through its destructor.
  if (auto openable = mayOpen(home); !openable) return fail(openable.reason());
  ScratchHome scratch;
  if (auto copied = scratch.copy(home); !copied) return fail(copied.reason());
  // A picture is of one moment: the clock stands still unless the run loop moves it, so timers
  // that a picture waits for come at once.
  if (!Clock::isVirtual()) ProcessSettings::useVirtualClock(Clock::now());
  auto picture = draw(scratch.home(), options, request);
  if (!picture) return fail(picture.reason());
  if (!appkit::writePNG(*picture, request.out)) return exitFailure;
  std::cout << "wrote " << request.out << " (" << picture->pixelWidth() << "x"
            << picture->pixelHeight() << ")\n";
  return exitSuccess;
}

}  // namespace app
