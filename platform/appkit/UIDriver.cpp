#include "platform/appkit/UIDriver.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"

namespace {

template <class Matches>
NSView* firstInTree(NSView* view, const Matches& matches) {
  if (!view) return nullptr;
  if (matches(view)) return view;
  for (const auto& subview : view->subviewList())
    if (NSView* found = firstInTree(subview.get(), matches)) return found;
  return nullptr;
}

}  // namespace

UIDriver& UIDriver::then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void UIDriver::setFallback(Fallback fallback) {
  fallback_ = std::move(fallback);
}

BOOL UIDriver::takeTurn(NSWindow* modalWindow) {
  if (steps_.empty()) return fallback_ && fallback_(modalWindow);
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(modalWindow);
  return YES;
}

UIDriver::Step UIDriver::clicking(id title) {
  rt::Ref<NSObject> wanted(title);
  return [wanted](NSWindow* window) {
    NSView* control = viewWithTitle(window, wanted.get());
    if (!control) {
      rt::reportFault("UIDriver: no control titled \"" + toUTF8(wanted.get()) +
                      "\" in the window \"" + toUTF8(rt::msg<id>(window, "title"_sel)) + "\"");
      return;
    }
    click(control);
  };
}

void UIDriver::click(id control) {
  rt::msg<void>(control, "performClick:"_sel, nil);
}

void UIDriver::setChecked(id checkBox, BOOL checked) {
  BOOL isOn = rt::msg<NSInteger>(checkBox, "state"_sel) == NSOnState;
  if (isOn != checked) click(checkBox);
}

BOOL UIDriver::pick(id popUpButton, NSInteger index) {
  return rt::msg<BOOL>(popUpButton, "_userSelectItemAtIndex:"_sel, index);
}

BOOL UIDriver::pickCell(id matrix, NSInteger row, NSInteger column) {
  return rt::msg<BOOL>(matrix, "_userSelectCellAtRow:column:"_sel, row, column);
}

BOOL UIDriver::clickSegment(id segmentedControl, NSInteger segment) {
  return rt::msg<BOOL>(segmentedControl, "_userClickSegment:"_sel, segment);
}

BOOL UIDriver::selectTab(id tabView, NSInteger index) {
  return rt::msg<BOOL>(tabView, "_userSelectTabViewItemAtIndex:"_sel, index);
}

BOOL UIDriver::type(id textField, id text) {
  return rt::msg<BOOL>(textField, "_userTypeString:"_sel, text);
}

BOOL UIDriver::stepUp(id stepper) {
  return rt::msg<BOOL>(stepper, "_userStepUp"_sel);
}
BOOL UIDriver::stepDown(id stepper) {
  return rt::msg<BOOL>(stepper, "_userStepDown"_sel);
}

BOOL UIDriver::setDate(id datePicker, id date) {
  return rt::msg<BOOL>(datePicker, "_userSetDateValue:"_sel, date);
}

BOOL UIDriver::choose(NSMenuItem* item) {
  NSMenu* menu = item ? item->menu() : nullptr;
  if (!menu || !rt::msg<BOOL>(menu, "_validateItem:"_sel, item)) return NO;
  rt::msg<void>(menu, "performActionForItemAtIndex:"_sel, menu->indexOfItem(item));
  return YES;
}

void UIDriver::clickToolbarItem(NSToolbarItem* item) {
  if (item) item->click();
}

void UIDriver::chooseMenuForm(NSToolbarItem* item) {
  if (item) item->chooseMenuFormRepresentation();
}

void UIDriver::wait(double seconds) {
  static const std::string modalMode = toUTF8(NSModalPanelRunLoopMode);
  const double limit = Clock::now() + seconds;
  NSApplication* app = NSApplication::shared();
  while (Clock::now() < limit && !app->isModalRunStopped()) {
    if (!NSRunLoop::main()->runOnce(limit, modalMode)) {
      Clock::advanceTo(limit);
      return;
    }
  }
}

BOOL UIDriver::pressKeyEquivalent(id key, NSUInteger modifierMask) {
  return NSApplication::shared()->performKeyEquivalent(key, modifierMask);
}

NSView* UIDriver::viewWithTitle(NSWindow* window, id title) {
  if (!window) return nullptr;
  return firstInTree(window->contentView(), [&](NSView* view) {
    return appkit::answers(view, "title"_sel) &&
           rt::msg<BOOL>(rt::msg<id>(view, "title"_sel), "isEqual:"_sel, title);
  });
}

NSView* UIDriver::viewWithTag(NSWindow* window, NSInteger tag) {
  if (!window) return nullptr;
  return firstInTree(window->contentView(),
                     [&](NSView* view) { return rt::msg<NSInteger>(view, "tag"_sel) == tag; });
}
