// `deferro-mail inspect`: the host's objects as it holds them once started: the menu bar, or a
// window a person meets, opened as a person opens it and closed without sending.
#include <CLI/CLI.hpp>
#include <iostream>
#include <utility>

#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/ObjectDescriptions.h"
#include "app/commands/Commands.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/runtime/Objc.h"

namespace app::commands::inspect {
namespace {

bool json = false;
bool popover = false;
CLI::App* menu = nullptr;
// Each window's subcommand, once added.
std::pair<CLI::App*, InspectedWindow> windows[] = {{nullptr, InspectedWindow::compose},
                                                   {nullptr, InspectedWindow::dialog},
                                                   {nullptr, InspectedWindow::updateDialog}};

int inspectMenu(const MailHome& home, const GlobalOptions& options) {
  auto session = startHostOn(home, options, host::HostRole::looksOnly);
  if (!session) return fail(session.reason());
  auto menuBar = describeMenuBar(sel::mainMenu(NSApplication::shared()));
  if (json)
    std::cout << menuBar.dump(2) << "\n";
  else
    std::cout << menuBarText(menuBar);
  return exitSuccess;
}

void print(id window) {
  // As a person sees it: laid out, as drawing it would lay it out.
  if (id content = sel::contentView(window)) sel::layoutSubtreeIfNeeded(content);
  nlohmann::json described = describeWindow(window);
  if (json)
    std::cout << described.dump(2) << "\n";
  else
    std::cout << windowText(described);
}

// Prints the window on the host started for it; the host has stopped when this returns.
host::Outcome<> inspectWindow(const MailHome& home, const GlobalOptions& options,
                              InspectedWindow which) {
  auto session = startHostOn(home, options, host::HostRole::looksOnly);
  if (!session) return session.failed();
  rt::AutoreleasePool pool;
  return lookAtWindow(which, [](NSWindow* window) { print(window); });
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand("inspect", "print the host's objects as it holds them");
  menu = command->add_subcommand("menu", "the menu bar and its items");
  menu->add_flag("--json", json, "as JSON: title, key equivalent, mask, tag, enabled");
  windows[0].first =
      command->add_subcommand("compose", "a new compose window: its toolbar and views");
  windows[1].first = command->add_subcommand(
      "dialog", "the schedule dialog as it opens, in the running language, with its last choices");
  windows[2].first = command->add_subcommand(
      "update-dialog", "the question Send asks for a message that is already scheduled");
  windows[1].first->add_flag(
      "--popover", popover,
      "with the exact date chosen and its calendar popover open, as a click on the date field's "
      "calendar button opens it (the last choice of mode is put back after)");
  for (auto [window, which] : windows)
    window->add_flag("--json", json,
                     "as JSON: class, frame, title or string value and enabled state of each "
                     "object; for toolbar items the identifier, label, tool tip and enabled "
                     "state; the popovers shown, with their frames and views");
  command->require_subcommand(1);
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  if (menu->parsed()) return inspectMenu(home, options);
  for (auto [window, which] : windows)
    if (window->parsed())
      return exitStatusOf(inspectWindow(
          home, options,
          which == InspectedWindow::dialog && popover ? InspectedWindow::dialogCalendar : which));
  return exitUsageError;  // the parser requires one of them
}

}  // namespace app::commands::inspect
