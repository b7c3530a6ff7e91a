// How deferro-mail answers the alerts the host shows: a person at a terminal answers them there;
// otherwise the command line's options answer them, and without those the alternate button
// ends them. Every alert is echoed on standard error with its texts and the answer it got.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct NSButton;
struct NSWindow;

namespace app {

// An alert as a person sees it in its window.
struct ShownAlert {
  std::string message;
  std::string informativeText;
  std::vector<NSButton*> buttons;  // default first, then alternate, then other
  NSButton* suppressionBox = nullptr;
};

// Null when the window holds no alert's buttons.
std::optional<ShownAlert> readAlert(NSWindow* window);

struct AlertAnswer {
  std::size_t button = 0;  // index into ShownAlert::buttons
  bool tickSuppression = false;
};

struct AlertPolicy {
  bool fromTerminal = false;     // ask the person on standard input
  bool defaultButton = false;    // --alert-answer default
  bool tickSuppression = false;  // --alert-suppress
};

// The answer the policy gives, asking on `in` when it says so (an unreadable or empty answer
// takes the alternate button and leaves the box alone).
AlertAnswer answerFor(const ShownAlert& alert, const AlertPolicy& policy, std::istream& in,
                      std::ostream& prompts);

// The alert and its answer, as echoed on standard error.
std::string describe(const ShownAlert& alert, const AlertAnswer& answer);

// Installs a UI driver on the application that answers every alert by the policy.
void answerAlerts(AlertPolicy policy);

}  // namespace app
