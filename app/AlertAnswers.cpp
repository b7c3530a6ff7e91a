#include "app/AlertAnswers.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

void collect(NSView* view, std::vector<NSView*>& views) {
  if (!view) return;
  views.push_back(view);
  for (const auto& subview : view->subviewList()) collect(subview.get(), views);
}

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
    out << (first ? prefix : std::string(prefix.size(), ' ')) << line << "\n";
    first = false;
  }
  if (first) out << prefix << "\n";
}

}  // namespace

std::optional<ShownAlert> readAlert(NSWindow* window) {
  if (!window) return std::nullopt;
  std::vector<NSView*> views;
  collect(window->contentView(), views);
  ShownAlert alert;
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
        below = top;
        top = view;
      } else if (!below || view->frame().origin.y > below->frame().origin.y) {
        below = view;
      }
    }
  }
  if (alert.buttons.empty()) return std::nullopt;
  if (top) alert.message = toUTF8(sel::stringValue(top));
  if (below) alert.informativeText = toUTF8(sel::stringValue(below));
  return alert;
}

AlertAnswer answerFor(const ShownAlert& alert, const AlertPolicy& policy, std::istream& in,
                      std::ostream& prompts) {
  const std::size_t alternate = alert.buttons.size() > 1 ? 1 : 0;
  if (!policy.fromTerminal)
    return {policy.defaultButton ? 0 : alternate, policy.tickSuppression && alert.suppressionBox};
  AlertAnswer answer{alternate, false};
  indented(prompts, "Alert: ", alert.message);
  if (!alert.informativeText.empty()) indented(prompts, "       ", alert.informativeText);
  for (std::size_t i = 0; i < alert.buttons.size(); ++i)
    prompts << "  [" << i + 1 << "] " << titleOf(alert.buttons[i]) << "\n";
  prompts << "Answer with a button's number (Enter: " << alternate + 1 << "): " << std::flush;
  std::string line;
  if (std::getline(in, line) && !line.empty()) {
    std::size_t chosen = 0;
    std::istringstream number(line);
    if (number >> chosen && chosen >= 1 && chosen <= alert.buttons.size())
      answer.button = chosen - 1;
  }
  if (alert.suppressionBox) {
    prompts << "Tick \"" << titleOf(alert.suppressionBox) << "\"? [y/N]: " << std::flush;
    if (std::getline(in, line)) answer.tickSuppression = line == "y" || line == "Y";
  }
  return answer;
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
  out << "  answer: \"" << titleOf(alert.buttons[answer.button]) << '"';
  if (alert.suppressionBox) out << (answer.tickSuppression ? ", box ticked" : ", box left empty");
  out << "\n";
  return out.str();
}

void answerAlerts(AlertPolicy policy) {
  auto driver = std::make_shared<UIDriver>();
  driver->setFallback([policy](NSWindow* window) -> BOOL {
    auto alert = readAlert(window);
    if (!alert) return NO;
    AlertAnswer answer = answerFor(*alert, policy, std::cin, std::cerr);
    std::cerr << describe(*alert, answer);
    if (alert->suppressionBox) UIDriver::setChecked(alert->suppressionBox, answer.tickSuppression);
    UIDriver::click(alert->buttons[answer.button]);
    return YES;
  });
  NSApplication::shared()->setDriver(driver);
}

}  // namespace app
