/*
 * Plays a person's part in modal runs. The driver's own state is a queue of steps and an optional
 * fallback: takeTurn uses up the queue from the front and turns to the fallback once it is empty.
 * The static helpers are what steps are built from; those that act on a control first close
 * popovers through clickOn, then send the control its own user action. Lookups by title, tag or
 * type share one search of the view tree.
 */
#include "platform/appkit/UIDriver.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSPopover.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Tests a view before its subviews and takes subviews in list order, so an enclosing view wins
// over a match inside it. A null view is no match, so a window without a content view needs no
// check by the caller.
template <class Matches>
NSView* firstInTree(NSView* view, const Matches& matches) {
  if (!view) return nullptr;
  if (matches(view)) return view;
  for (const auto& subview : view->subviewList())
    if (NSView* found = firstInTree(subview.get(), matches)) return found;
  return nullptr;
}

// Whatever a person does to a control starts with a click on it.
void clickOn(id control) {
  // Comes before the control's action in each helper, so that popovers are already closed when the
  // action's own code runs.
  NSPopover::closeForActionOn(rt::dynamicCast<NSView>(control));
}

}  // namespace

UIDriver& UIDriver::then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void UIDriver::setFallback(Fallback fallback) {
  // An empty function is stored as no fallback at all. Wrapped in the lambda below it would look
  // set to takeTurn, and calling it would throw.
  if (!fallback) {
    fallback_ = nullptr;
    return;
  }
  fallback_ = [fallback = std::move(fallback)](NSWindow* window) {
    return fallback(window) ? Turn::acted : Turn::idle;
  };
}

void UIDriver::setFallback(AwaitingFallback fallback) {
  fallback_ = std::move(fallback);
}

UIDriver::Turn UIDriver::takeTurn(NSWindow* modalWindow) {
  if (steps_.empty()) return fallback_ ? fallback_(modalWindow) : Turn::idle;
  // The step leaves the queue before it runs, so it can queue more steps or start a nested modal
  // run without meeting itself again. With A and B queued, a nested run started by A takes B on
  // its first turn.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(modalWindow);
  // A step counts as acting whatever it did, even if it found no control.
  return Turn::acted;
}

UIDriver::Step UIDriver::clicking(id title) {
  // Captured by value in the step, which runs on a later turn, after this call has returned.
  rt::Ref<NSObject> wanted(title);
  return [wanted](NSWindow* window) {
    // The search happens when the step runs, so it sees the window as it is on that turn.
    NSView* control = viewWithTitle(window, wanted.get());
    if (!control) {
      rt::reportFault("UIDriver: no control titled \"" + toUTF8(wanted.get()) +
                      "\" in the window \"" + toUTF8(sel::title(window)) + "\"");
      return;
    }
    click(control);
  };
}

void UIDriver::click(id control) {
  clickOn(control);
  sel::performClick(control, nil);
}

void UIDriver::setChecked(id checkBox, BOOL checked) {
  // Any state other than NSOnState counts as unticked. A box already as asked gets no click, so
  // its action does not fire.
  BOOL isOn = sel::state(checkBox) == NSOnState;
  if (isOn != checked) click(checkBox);
}

BOOL UIDriver::pick(id popUpButton, NSInteger index) {
  clickOn(popUpButton);
  return sel::_userSelectItemAtIndex(popUpButton, index);
}

BOOL UIDriver::pickCell(id matrix, NSInteger row, NSInteger column) {
  clickOn(matrix);
  return sel::_userSelectCellAtRow_column(matrix, row, column);
}

BOOL UIDriver::clickSegment(id segmentedControl, NSInteger segment) {
  clickOn(segmentedControl);
  return sel::_userClickSegment(segmentedControl, segment);
}

BOOL UIDriver::selectTab(id tabView, NSInteger index) {
  clickOn(tabView);
  return sel::_userSelectTabViewItemAtIndex(tabView, index);
}

BOOL UIDriver::type(id textField, id text) {
  clickOn(textField);
  return sel::_userTypeString(textField, text);
}

BOOL UIDriver::stepUp(id stepper) {
  clickOn(stepper);
  return sel::_userStepUp(stepper);
}
BOOL UIDriver::stepDown(id stepper) {
  clickOn(stepper);
  return sel::_userStepDown(stepper);
}

BOOL UIDriver::setDate(id datePicker, id date) {
  clickOn(datePicker);
  return sel::_userSetDateValue(datePicker, date);
}

BOOL UIDriver::choose(NSMenuItem* item) {
  // The action is performed by index through the item's menu, so an item in no menu answers NO.
  NSMenu* menu = item ? item->menu() : nullptr;
  if (!menu || !sel::_validateItem(menu, item)) return NO;
  sel::performActionForItemAtIndex(menu, menu->indexOfItem(item));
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
  // The limit is fixed once, so time spent in timers counts towards the wait.
  const double limit = Clock::now() + seconds;
  NSApplication* app = NSApplication::shared();
  while (Clock::now() < limit && !app->isModalRunStopped()) {
    // When runOnce answers false the rest of the wait is skipped over: started at 10, wait(2) has
    // its limit at 12, and a false answer at 10.5 takes the clock straight to 12. A stopped run
    // leaves the loop without moving the clock.
    if (!NSRunLoop::main()->runOnce(limit, modalMode)) {
      Clock::advanceTo(limit);
      return;
    }
  }
}

BOOL UIDriver::pressKeyEquivalent(id key, NSUInteger modifierMask) {
  return NSApplication::shared()->performKeyEquivalent(key, modifierMask);
}

void UIDriver::clickElsewhere(NSWindow* window) {
  NSPopover::closeForClick(window);
}

std::vector<NSPopover*> UIDriver::shownPopovers(NSWindow* window) {
  return NSPopover::shownIn(window);
}

NSDatePicker* UIDriver::datePickerInPopover(NSWindow* window) {
  for (NSPopover* popover : NSPopover::shownIn(window))
    if (NSView* found = firstInTree(popover->contentView(), [](NSView* view) {
          return rt::dynamicCast<NSDatePicker>(view) != nullptr;
        }))
      return rt::cast<NSDatePicker>(found);
  return nullptr;
}

BOOL UIDriver::choosePopoverDate(NSWindow* window, id date) {
  NSDatePicker* picker = datePickerInPopover(window);
  if (!picker) {
    rt::reportFault("UIDriver: no date picker in a popover of the window \"" +
                    toUTF8(sel::title(window)) + "\"");
    return NO;
  }
  // Only a missing picker is reported as a fault; a date the picker does not take just answers NO.
  return setDate(picker, date);
}

NSView* UIDriver::viewWithTitle(NSWindow* window, id title) {
  if (!window) return nullptr;
  return firstInTree(window->contentView(), [&](NSView* view) {
    // The tree holds views of many classes, so each is asked whether it has a title before the
    // title is read.
    return appkit::answers(view, sel::title.sel()) && sel::isEqual(sel::title(view), title);
  });
}

NSView* UIDriver::viewWithTag(NSWindow* window, NSInteger tag) {
  if (!window) return nullptr;
  return firstInTree(window->contentView(), [&](NSView* view) { return sel::tag(view) == tag; });
}
