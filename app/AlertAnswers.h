// How deferro-mail answers the alerts the host shows: a person at a terminal answers them there;
// otherwise the command line's options answer them, and without those the alternate button
// ends them. Every alert is echoed on standard error with its texts and the answer it got.
//
// A question at the terminal never holds up the main run loop: the answer is read on a thread of
// its own and handed to the main thread through the main queue, while the alert's modal run goes
// on serving its mode (see UIDriver).
#pragma once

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

// The answer the options give, when the person is not asked.
AlertAnswer answerByOptions(const ShownAlert& alert, const AlertPolicy& policy);

// What the person at the terminal is shown: the alert and its numbered buttons, as whole lines;
// then the question for a button, and for the box when the alert has one, each a line that the
// person's answer ends.
std::string questionLines(const ShownAlert& alert);
std::string buttonQuestion(const ShownAlert& alert);
std::string boxQuestion(const ShownAlert& alert);
// The button an answer chooses: the one it numbers, or else (an empty, unreadable or missing
// answer) the alternate.
std::size_t chosenButton(const ShownAlert& alert, const std::optional<std::string>& answer);
bool ticksBox(const std::optional<std::string>& answer);

// The alert and its answer, as echoed on standard error.
std::string describe(const ShownAlert& alert, const AlertAnswer& answer);

// Where the alerts' texts appear. Without one, the echo and the questions go to standard error
// as they come; a command that keeps a status line on the terminal shows them above it. Told
// from the main thread, except answered, which comes from the thread that reads the answer.
class AlertScreen {
 public:
  virtual ~AlertScreen() = default;
  // Whole lines for standard error: an alert and its answer.
  virtual void echo(const std::string& lines) = 0;
  // Whole lines (maybe none), then a question that the person answers on its own line.
  virtual void ask(const std::string& lines, const std::string& question) = 0;
  // The person's answer has been read: `lineEnded` when it ended with Enter (the terminal then
  // went to the next line), not when the input ended.
  virtual void answered(bool lineEnded) = 0;
};
// The screen lives as long as the process may show alerts; null goes back to standard error.
void showAlertsOn(AlertScreen* screen);

// Installs a UI driver on the application that answers every alert by the policy.
void answerAlerts(AlertPolicy policy);

// For a program that is stopping: the question waiting at the terminal, and any later one, is
// answered as at the end of the input (the alternate button, the box left empty), so that no
// alert holds the stop. From any thread.
void endQuestions();

}  // namespace app
