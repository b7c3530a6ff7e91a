#include "app/AlertAnswers.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

// Depth first, each view before its subviews. A null view adds nothing, so a window without a
// content view gives an empty list.
void collect(NSView* view, std::vector<NSView*>& views) {
  if (!view) return;
  views.push_back(view);
  for (const auto& subview : view->subviewList()) collect(subview.get(), views);
}

// A check box is an NSButton as well, so only its cell's type tells it from a push button. A
// button with another kind of cell counts as a push button.
bool isCheckBox(NSButton* button) {
  auto* cell = rt::dynamicCast<NSButtonCell>(button->cell());
  return cell && cell->buttonType() == NSSwitchButton;
}

std::string titleOf(NSButton* button) {
  return toUTF8(sel::title(button));
}

// Each line of a text after a prefix, so that a text of several lines stays readable.
void indented(std::ostream& out, const std::string& prefix, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    // Lines after the first get as many spaces as the prefix has characters: seven under "Alert:
    // ".
    out << (first ? prefix : std::string(prefix.size(), ' ')) << line << "\n";
    first = false;
  }
  // An empty text yields no line at all, so the prefix is still written on a line of its own.
  if (first) out << prefix << "\n";
}

std::size_t alternateOf(const ShownAlert& alert) {
  return alert.buttons.size() > 1 ? 1 : 0;
}

}  // namespace

std::optional<ShownAlert> readAlert(NSWindow* window) {
  if (!window) return std::nullopt;
  std::vector<NSView*> views;
  collect(window->contentView(), views);
  ShownAlert alert;
  // The two highest text fields seen so far. With fields at heights 40, 90 and 60, 40 becomes top,
  // 90 pushes it down to below, and 60 then replaces 40 as below.
  NSView* top = nullptr;
  NSView* below = nullptr;
  for (NSView* view : views) {
    if (auto* button = rt::dynamicCast<NSButton>(view)) {
      if (isCheckBox(button))
        alert.suppressionBox = button;
      else
        alert.buttons.push_back(button);
    } else if (rt::dynamicCast<NSTextField>(view)) {
      // The message stands above the informative text; the view tree is not flipped.
      if (!top || view->frame().origin.y > top->frame().origin.y) {
        // The old top has to move down before it is overwritten, or the second highest field would
        // be lost.
        below = top;
        top = view;
      } else if (!below || view->frame().origin.y > below->frame().origin.y) {
        below = view;
      }
    }
  }
  // Whoever gets an alert from here can count on at least one button, so index 0 is in range.
  if (alert.buttons.empty()) return std::nullopt;
  if (top) alert.message = toUTF8(sel::stringValue(top));
  if (below) alert.informativeText = toUTF8(sel::stringValue(below));
  return alert;
}

AlertAnswer answerByOptions(const ShownAlert& alert, const AlertPolicy& policy) {
  const std::size_t alternate = alert.buttons.size() > 1 ? 1 : 0;
  return {policy.defaultButton ? 0 : alternate, policy.tickSuppression && alert.suppressionBox};
}

std::string questionLines(const ShownAlert& alert) {
  std::ostringstream out;
  indented(out, "Alert: ", alert.message);
  if (!alert.informativeText.empty()) indented(out, "       ", alert.informativeText);
  for (std::size_t i = 0; i < alert.buttons.size(); ++i)
    out << "  [" << i + 1 << "] " << titleOf(alert.buttons[i]) << "\n";
  return out.str();
}

std::string buttonQuestion(const ShownAlert& alert) {
  return "Answer with a button's number (Enter: " + std::to_string(alternateOf(alert) + 1) + "): ";
}

std::string boxQuestion(const ShownAlert& alert) {
  return "Tick \"" + (alert.suppressionBox ? titleOf(alert.suppressionBox) : "") + "\"? [y/N]: ";
}

std::size_t chosenButton(const ShownAlert& alert, const std::optional<std::string>& answer) {
  std::size_t chosen = 0;
  std::istringstream number(answer.value_or(""));
  if (number >> chosen && chosen >= 1 && chosen <= alert.buttons.size()) return chosen - 1;
  return alternateOf(alert);
}

bool ticksBox(const std::optional<std::string>& answer) {
  return answer == "y" || answer == "Y";
}

std::string describe(const ShownAlert& alert, const AlertAnswer& answer) {
  std::ostringstream out;
  indented(out, "deferro-mail: alert: ", alert.message);
  if (!alert.informativeText.empty()) indented(out, "  informative text: ", alert.informativeText);
  out << "  buttons:";
  for (std::size_t i = 0; i < alert.buttons.size(); ++i)
    out << (i ? ", " : " ") << '"' << titleOf(alert.buttons[i]) << '"';
  out << "\n";
  if (alert.suppressionBox)
    out << "  suppression box: \"" << titleOf(alert.suppressionBox) << "\"\n";
  // The answer's index is used unchecked, so it must belong to this same alert.
  out << "  answer: \"" << titleOf(alert.buttons[answer.button]) << '"';
  if (alert.suppressionBox) out << (answer.tickSuppression ? ", box ticked" : ", box left empty");
  out << "\n";
  return out.str();
}

namespace {

std::atomic<AlertScreen*> alertScreen{nullptr};
// Set once the program stops: nobody is asked any more.
std::atomic<bool> questionsEnded{false};

void echo(const std::string& lines) {
  if (AlertScreen* screen = alertScreen)
    screen->echo(lines);
  else
    std::cerr << lines << std::flush;
}

void ask(const std::string& lines, const std::string& question) {
  if (AlertScreen* screen = alertScreen)
    screen->ask(lines, question);
  else
    std::cerr << lines << question << std::flush;
}

// Echoes the alert with its answer and gives the answer as a person does.
void press(const ShownAlert& alert, const AlertAnswer& answer) {
  echo(describe(alert, answer));
  if (alert.suppressionBox) UIDriver::setChecked(alert.suppressionBox, answer.tickSuppression);
  UIDriver::click(alert.buttons[answer.button]);
}

// Standard input as a source of the main run loop: a whole line is taken only once it has come,
// so that reading never blocks the loop. While none has, a thread waits for the input to become
// readable (without reading it) and wakes the loop through the main queue.
class TerminalLines : public std::enable_shared_from_this<TerminalLines> {
 public:
  // The next line (nothing at the end of the input), once it has come; meanwhile, none.
  std::optional<std::optional<std::string>> take() {
    if (questionsEnded) return std::optional<std::string>();
    if (auto line = bufferedLine()) return line;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) {
      watch();
      return std::nullopt;
    }
    char bytes[4096];
    ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      watch();
      return std::nullopt;
    }
    // A terminal in its usual mode gives a line at a time; the end of the input (Ctrl-D, or a
    // terminal that is gone) ends the line typed so far.
    if (got <= 0) {
      std::optional<std::string> rest;
      if (!pending_.empty()) rest = std::exchange(pending_, "");
      return rest;
    }
    pending_.append(bytes, static_cast<std::size_t>(got));
    if (auto line = bufferedLine()) return line;
    watch();
    return std::nullopt;
  }

 private:
  std::optional<std::optional<std::string>> bufferedLine() {
    std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return std::optional<std::string>(line);
  }

  void watch() {
    if (watching_) return;
    watching_ = true;
    std::thread([self = shared_from_this()] {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      while (::poll(&input, 1, -1) < 0 && errno == EINTR) {
      }
      MainDispatchQueue::enqueue([self] { self->watching_ = false; });
    }).detach();
  }

  std::string pending_;
  bool watching_ = false;
};

// The alerts asked at the terminal, one question at a time; on the main thread.
class TerminalQuestions {
 public:
  UIDriver::Turn turn(NSWindow* window) {
    auto alert = readAlert(window);
    if (!alert) return UIDriver::Turn::idle;
    // The driver is asked for the innermost modal run only: questions above this window's
    // belong to runs that something else has ended meanwhile.
    auto at = std::find_if(open_.begin(), open_.end(),
                           [&](const Open& open) { return open.window.get() == window; });
    if (at == open_.end()) {
      Open asked;
      asked.window = window;
      asked.alert = *alert;
      open_.push_back(std::move(asked));
    } else {
      open_.erase(at + 1, open_.end());
    }
    Open& open = open_.back();
    if (!open.shown) {
      ask(open.askingBox ? "" : questionLines(open.alert),
          open.askingBox ? boxQuestion(open.alert) : buttonQuestion(open.alert));
      open.shown = true;
    }
    auto taken = input_->take();
    if (!taken) return UIDriver::Turn::awaiting;
    const std::optional<std::string>& answer = *taken;
    if (AlertScreen* screen = alertScreen) screen->answered(answer.has_value());
    if (!open.askingBox) {
      open.answer.button = chosenButton(open.alert, answer);
      // At the end of the input there is no one left to ask about the box.
      if (open.alert.suppressionBox && answer) {
        open.askingBox = true;
        open.shown = false;
        return UIDriver::Turn::acted;
      }
    } else {
      open.answer.tickSuppression = ticksBox(answer);
    }
    Open answered = std::move(open);
    open_.pop_back();
    // An outer alert whose question this one covered is asked again.
    if (!open_.empty()) open_.back().shown = false;
    press(answered.alert, answered.answer);
    return UIDriver::Turn::acted;
  }

 private:
  struct Open {
    rt::Ref<NSWindow> window;
    ShownAlert alert;
    bool askingBox = false;
    bool shown = false;
    AlertAnswer answer;
  };

  std::vector<Open> open_;  // innermost last
  std::shared_ptr<TerminalLines> input_ = std::make_shared<TerminalLines>();
};

}  // namespace

void showAlertsOn(AlertScreen* screen) {
  alertScreen = screen;
}

void endQuestions() {
  questionsEnded = true;
  // The question's modal run waits for the main queue or the input; this wakes it to look.
  MainDispatchQueue::enqueue([] {});
}

void answerAlerts(AlertPolicy policy) {
  auto driver = std::make_shared<UIDriver>();
  if (policy.fromTerminal) {
    driver->setFallback([questions = std::make_shared<TerminalQuestions>()](NSWindow* window) {
      return questions->turn(window);
    });
  } else {
    driver->setFallback([policy](NSWindow* window) -> BOOL {
      auto alert = readAlert(window);
      if (!alert) return NO;
      press(*alert, answerByOptions(*alert, policy));
      return YES;
    });
  }
  NSApplication::shared()->setDriver(driver);
}

}  // namespace app
