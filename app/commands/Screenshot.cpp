// `deferro-mail screenshot`: a window as a person meets it, drawn into a PNG file. The host runs
// on a scratch copy of the mail home, so a picture changes nothing of the person's: not a
// mailbox, not a default, not the log, and a message that falls due meanwhile goes nowhere.
#include <cairo.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "app/AlertAnswers.h"
#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MailboxChoices.h"
#include "app/MessageIds.h"
#include "app/commands/Commands.h"
#include "host/compose/Compose.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/transport/Transport.h"
#include "host/viewer/MessageListWindow.h"
#include "host/viewer/MessageViewerWindow.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSPopover.h"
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

namespace app::commands::screenshot {
namespace {

namespace fs = std::filesystem;

enum class ScreenshotKind { dialog, updateDialog, compose, list, viewer, alert };

// The kinds by their names on the command line, in the order its help lists them.
const std::pair<std::string_view, ScreenshotKind> screenshotKinds[] = {
    {"dialog", ScreenshotKind::dialog},   {"update-dialog", ScreenshotKind::updateDialog},
    {"compose", ScreenshotKind::compose}, {"list", ScreenshotKind::list},
    {"viewer", ScreenshotKind::viewer},   {"alert", ScreenshotKind::alert}};

struct ScreenshotRequest {
  ScreenshotKind kind = ScreenshotKind::compose;
  std::string out;
  double scale = 1;
  host::MailboxKind mailbox = host::MailboxKind::outbox;  // the list's and the viewer's
  std::string messageID;  // the viewer's message; empty for the mailbox's newest
  bool popover = false;   // the dialog with its calendar popover open
};

// What the command line gives, by the names it takes.
std::string kindName;
std::string mailboxName = mailboxCommandName(host::MailboxKind::outbox);
ScreenshotRequest given;

// The plug-in's alerts come 5 and 10 seconds after start; this is past both.
constexpr double alertWait = 15;

// A private copy of the home's Library (without its log), removed when the picture is taken.
// Accounts deliver to the copy's own local drop, so nothing that falls due leaves for real.
class ScratchHome {
 public:
  ~ScratchHome() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  host::Outcome<> copy(const MailHome& original) {
    folder_ = (fs::temp_directory_path() / "deferro-screenshot-XXXXXX").string();
    if (!::mkdtemp(folder_.data())) {
      folder_.clear();
      return host::failure("cannot make a scratch folder for the picture");
    }
    home_.root = folder_ + "/home";
    std::error_code error;
    fs::create_directories(home_.root + "/Library/Logs", error);
    fs::permissions(home_.root, fs::perms::owner_all, fs::perm_options::replace, error);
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
    NSUserDefaults::configure(home_.root, hostDefaultsDomain);
    rt::AutoreleasePool pool;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    NSArray* accounts = defaults->arrayForKey("MailAccounts"_ns);
    if (!accounts) return {};
    auto kept = NSMutableArray::make();
    for (NSUInteger index = 0; index < accounts->count(); ++index) {
      auto* account = rt::dynamicCast<NSDictionary>(accounts->objectAtIndex(index));
      if (!account) continue;
      auto settings = rt::adopt(rt::cast<NSMutableDictionary>(sel::mutableCopy(account)));
      sel::removeObjectForKey(settings, NSString::make(host::smtpURLKey));
      std::string path =
          toUTF8(rt::dynamicCast<NSString>(settings->objectForKey("AccountPath"_ns)));
      if (path.starts_with('/')) {
        std::string inside = "Library/Mail/Copied/" + std::to_string(index);
        std::error_code error;
        fs::create_directories(home_.root + "/Library/Mail/Copied", error);
        fs::copy(path, home_.root + "/" + inside,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error)
          return host::failure("cannot copy the account folder " + path + ": " + error.message());
        sel::setObject_forKey(settings, NSString::make(inside), "AccountPath"_ns);
      }
      sel::addObject(kept, settings.get());
    }
    sel::setObject_forKey(defaults, kept.get(), "MailAccounts"_ns);
    if (!sel::synchronize(defaults))
      return host::failure("cannot write the scratch copy's accounts");
    return {};
  }

  std::string folder_;
  MailHome home_;
};

using Look = std::function<void(NSWindow*)>;

host::Outcome<> lookAtList(const ScreenshotRequest& request, const Look& look) {
  auto list = host::MessageListWindow::make(host::MailStore::shared()->mailbox(request.mailbox));
  look(list->window());
  return {};
}

host::Outcome<> lookAtViewer(const ScreenshotRequest& request, const Look& look) {
  host::MailStore* store = host::MailStore::shared();
  rt::Ref<host::Message> message;
  if (!request.messageID.empty()) {
    auto named = messageNamed(*store, request.messageID);
    if (!named) return named.failed();
    message = *named;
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

// A compose window on a stored message (a draft, say), filled in as reopen fills it.
host::Outcome<> lookAtReopened(const std::string& id, const Look& look) {
  auto message = messageNamed(*host::MailStore::shared(), id);
  if (!message) return message.failed();
  rt::Ref<NSObject> editor = host::reopenCompose(*message);
  if (!editor) return host::failure("this release has no compose window");
  look(rt::cast<NSWindow>(sel::window(editor)));
  return {};
}

// The first alert that the start-up timers bring, answered with its alternate button once it
// has been looked at.
host::Outcome<> lookAtAlert(const Look& look) {
  bool shown = false;
  NSApplication::shared()->driver()->then([&](NSWindow* window) {
    shown = true;
    look(window);
    auto alert = readAlert(window);
    if (alert && !alert->buttons.empty())
      UIDriver::click(alert->buttons[alert->buttons.size() > 1 ? 1 : 0]);
    else
      sel::abortModal(NSApplication::shared());
  });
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
  auto waiting = host::MailStore::shared()->messagesIn(host::MailboxKind::outbox);
  for (auto message = waiting.rbegin(); message != waiting.rend(); ++message)
    if ((*message)->headerFields()->firstValue("DeferroDate")) return autoreleased(*message);
  return nullptr;
}

host::Outcome<> lookAt(const ScreenshotRequest& request, const Look& look) {
  switch (request.kind) {
    case ScreenshotKind::compose:
      if (!request.messageID.empty()) return lookAtReopened(request.messageID, look);
      return lookAtWindow(InspectedWindow::compose, look);
    case ScreenshotKind::dialog:
      return lookAtWindow(
          request.popover ? InspectedWindow::dialogCalendar : InspectedWindow::dialog, look);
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

// Fills a popover's outline, its body with rounded corners and its arrow pointing at the
// rectangle it was shown for, in a context whose units are points, y up.
void outlinePopover(cairo_t* cr, NSRect body, NSRect anchor) {
  constexpr double radius = 6, half = 9;
  double x0 = NSMinX(body), y0 = NSMinY(body), x1 = NSMaxX(body), y1 = NSMaxY(body);
  cairo_new_path(cr);
  cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_arc(cr, x1 - radius, y0 + radius, radius, 3 * M_PI / 2, 2 * M_PI);
  cairo_close_path(cr);
  // The arrow stands on the side that faces the anchor.
  double ax = std::clamp(NSMidX(anchor), x0 + radius + half, x1 - radius - half);
  double ay = std::clamp(NSMidY(anchor), y0 + radius + half, y1 - radius - half);
  cairo_new_sub_path(cr);
  if (NSMaxY(anchor) <= y0) {
    cairo_move_to(cr, ax - half, y0);
    cairo_line_to(cr, ax, NSMaxY(anchor));
    cairo_line_to(cr, ax + half, y0);
  } else if (NSMinY(anchor) >= y1) {
    cairo_move_to(cr, ax - half, y1);
    cairo_line_to(cr, ax, NSMinY(anchor));
    cairo_line_to(cr, ax + half, y1);
  } else if (NSMaxX(anchor) <= x0) {
    cairo_move_to(cr, x0, ay - half);
    cairo_line_to(cr, NSMaxX(anchor), ay);
    cairo_line_to(cr, x0, ay + half);
  } else {
    cairo_move_to(cr, x1, ay - half);
    cairo_line_to(cr, NSMinX(anchor), ay);
    cairo_line_to(cr, x1, ay + half);
  }
  cairo_close_path(cr);
}

// The window as drawn, with each popover shown from it on top, beside what it points at: the
// picture grows where a popover reaches past the window's edges.
appkit::ImageSurface pictureOf(NSWindow* window, double scale) {
  appkit::ImageSurface drawn = appkit::renderWindow(window, scale);
  std::vector<NSPopover*> popovers = NSPopover::shownIn(window);
  if (popovers.empty()) return drawn;
  constexpr double shadow = 8;
  NSRect extent = {{0, 0}, drawn.size()};
  for (NSPopover* popover : popovers) {
    NSRect reach = NSInsetRect(popover->frameInWindow(), -shadow, -shadow);
    double x0 = std::min(NSMinX(extent), NSMinX(reach)),
           y0 = std::min(NSMinY(extent), NSMinY(reach));
    double x1 = std::max(NSMaxX(extent), NSMaxX(reach)),
           y1 = std::max(NSMaxY(extent), NSMaxY(reach));
    extent = NSMakeRect(std::floor(x0), std::floor(y0), std::ceil(x1 - std::floor(x0)),
                        std::ceil(y1 - std::floor(y0)));
  }
  appkit::ImageSurface picture(extent.size, scale);
  cairo_t* cr = picture.createCairo();
  cairo_translate(cr, -NSMinX(extent), -NSMinY(extent));
  // The window's picture is in pixels, its rows from the top.
  cairo_save(cr);
  cairo_translate(cr, 0, drawn.size().height);
  cairo_scale(cr, 1 / scale, -1 / scale);
  cairo_set_source_surface(cr, drawn.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  for (NSPopover* popover : popovers) {
    NSRect body = popover->frameInWindow();
    NSRect anchor = popover->positioningRectInWindow();
    cairo_save(cr);
    cairo_translate(cr, 0, -2);
    outlinePopover(cr, body, anchor);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
    outlinePopover(cr, body, anchor);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    appkit::ImageSurface content = appkit::renderView(popover->contentView(), scale);
    cairo_save(cr);
    cairo_translate(cr, NSMinX(body), NSMaxY(body));
    cairo_scale(cr, 1 / scale, -1 / scale);
    cairo_set_source_surface(cr, content.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return picture;
}

// The picture of the window, drawn on the host started for it on the scratch home; the host has
// stopped when this returns.
host::Outcome<appkit::ImageSurface> draw(const MailHome& scratch, const GlobalOptions& options,
                                         const ScreenshotRequest& request) {
  auto session = startHostOn(scratch, options);
  if (!session) return session.failed();
  // The list shows what the host's first delivery pass left.
  if (host::DeliveryQueue* queue = host::DeliveryQueue::shared()) queue->waitForPass(1);
  std::optional<appkit::ImageSurface> picture;
  rt::AutoreleasePool pool;
  auto looked =
      lookAt(request, [&](NSWindow* window) { picture.emplace(pictureOf(window, request.scale)); });
  if (!looked) return looked.failed();
  if (!picture) return host::failure("the window was not drawn");
  return std::move(*picture);
}

// Writes the picture; 1 with one line when the window does not open or the file cannot be
// written.
int takeScreenshot(const MailHome& home, const GlobalOptions& options,
                   const ScreenshotRequest& request) {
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

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "screenshot",
      "draw a window as a person meets it into a PNG file. The host runs on a scratch copy of the "
      "mail home, so nothing of yours changes (no mailbox, default or log, and nothing is "
      "delivered), on a clock that stands still unless the picture waits for a timer");
  std::vector<std::string> kinds;
  for (const auto& [name, kind] : screenshotKinds) kinds.emplace_back(name);
  command
      ->add_option("KIND", kindName,
                   "dialog: the schedule dialog as Message > Deferro opens it on a new message; "
                   "update-dialog: the question Send asks for a message already scheduled (the "
                   "Outbox's newest scheduled one, else one made for the picture); "
                   "compose: a new compose window with its toolbar; list: a mailbox's message "
                   "list; viewer: one message in the viewer; alert: the first alert the "
                   "plug-in shows after start (the offer of a sibling plug-in, else the missing "
                   "Mail Plugin Manager)")
      ->required()
      ->check(CLI::IsMember(kinds));
  command->add_option("--out", given.out, "the PNG file to write")->required();
  command
      ->add_option("--scale", given.scale,
                   "1 (the default) or 2, for a double-density picture of twice the width and "
                   "height")
      ->check(CLI::IsMember({1.0, 2.0}));
  command
      ->add_option("--mailbox", mailboxName,
                   "list and viewer: outbox (the default), inbox, drafts or sent")
      ->check(CLI::IsMember(mailboxChoices({host::MailboxKind::outbox, host::MailboxKind::inbox,
                                            host::MailboxKind::drafts, host::MailboxKind::sent})));
  command->add_flag("--popover", given.popover,
                    "dialog: with the exact date chosen and its calendar popover open, as a "
                    "click on the date field's calendar button opens it");
  command->add_option("--id", given.messageID,
                      "viewer: the message to show (the ID that list prints, or a prefix of it); "
                      "default: the mailbox's newest. compose: a compose window reopened on that "
                      "message (a draft, say), filled in; default: a new, empty one");
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  // The parser took only the names of the tables.
  for (const auto& [name, kind] : screenshotKinds)
    if (name == kindName) given.kind = kind;
  given.mailbox = *host::mailboxKindNamed(mailboxName);
  return takeScreenshot(home, options, given);
}

}  // namespace app::commands::screenshot
