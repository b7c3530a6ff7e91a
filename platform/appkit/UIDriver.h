// Answers modal runs, sheets and alerts without a screen. It acts as a person does, on the
// controls — clicks a button, picks a pop-up entry or a radio cell, types into a field, steps a
// stepper, sets a date picker, ticks a check box, chooses a menu or toolbar item — always through
// the control's own user action, so that targets, actions and bindings do the rest.
//
// Install one on the application (NSApplication::setDriver). It gets a turn when a modal run
// starts and after each of its turns until an action stops the run: each turn takes the next
// queued step, or, with the queue empty, asks the fallback. A turn that does nothing, with
// nothing due in the run loop either, aborts the run with a fault rather than hanging. A
// fallback may instead await an answer that comes from outside the run loop (a person at a
// terminal, read on another thread and handed in through the main queue): the run then waits
// as it waits for a person's click, serving its own mode meanwhile.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/runtime/Objc.h"

struct NSDatePicker;
struct NSMenuItem;
struct NSPopover;
struct NSToolbarItem;
struct NSView;
struct NSWindow;

class UIDriver {
 public:
  // What a turn did: acted on the window; nothing; or nothing yet, since the answer is on its
  // way from outside the run loop.
  enum class Turn { idle, acted, awaiting };
  // A step acts on the window of the modal run it is given.
  using Step = std::function<void(NSWindow* modalWindow)>;
  // Answers a turn that no step is queued for; YES when it acted.
  using Fallback = std::function<BOOL(NSWindow* modalWindow)>;
  // The same, for a fallback that may await its answer.
  using AwaitingFallback = std::function<Turn(NSWindow* modalWindow)>;

  UIDriver& then(Step step);
  void setFallback(Fallback fallback);
  void setFallback(AwaitingFallback fallback);
  std::size_t pendingSteps() const { return steps_.size(); }

  // Called by the application.
  Turn takeTurn(NSWindow* modalWindow);

  // A step that clicks the control titled `title` in the modal window; a fault when there is
  // none, so a script that no longer fits its dialog is loud.
  static Step clicking(id title);

  // What a person does. Each answers whether the control took it (NO for a disabled one).
  // Acting on a control is a click outside every popover but the one that holds it, so it
  // closes the transient popovers as on the platform (NSPopover::closeForActionOn).
  static void click(id control);
  // Ticks or unticks a check box: a click, unless it is in that state already.
  static void setChecked(id checkBox, BOOL checked);
  static BOOL pick(id popUpButton, NSInteger index);
  static BOOL pickCell(id matrix, NSInteger row, NSInteger column);
  static BOOL clickSegment(id segmentedControl, NSInteger segment);
  static BOOL selectTab(id tabView, NSInteger index);
  static BOOL type(id textField, id text);
  static BOOL stepUp(id stepper);
  static BOOL stepDown(id stepper);
  static BOOL setDate(id datePicker, id date);
  // A person can choose only an item that validation enables.
  static BOOL choose(NSMenuItem* item);
  static void clickToolbarItem(NSToolbarItem* item);
  static void chooseMenuForm(NSToolbarItem* item);
  // Lets `seconds` pass in the modal run: its timers fire as they come due (on a virtual clock
  // the clock jumps from one to the next), until the time is up or an action stops the run.
  static void wait(double seconds);
  // A key equivalent, through the application's main menu; YES when an item was performed.
  static BOOL pressKeyEquivalent(id key, NSUInteger modifierMask);

  // A click on a bare part of `window`: only closes the popovers that such a click closes.
  static void clickElsewhere(NSWindow* window);
  // The popovers shown from `window`, in the order they were shown.
  static std::vector<NSPopover*> shownPopovers(NSWindow* window);
  // The first date picker, depth first, in the popovers shown from `window`; null when none.
  static NSDatePicker* datePickerInPopover(NSWindow* window);
  // A person chooses `date` in that picker (setDate); a fault when there is none.
  static BOOL choosePopoverDate(NSWindow* window, id date);

  // What a person sees: the first view of the window's tree, depth first, whose title is
  // `title`, or whose tag is `tag`; null when there is none.
  static NSView* viewWithTitle(NSWindow* window, id title);
  static NSView* viewWithTag(NSWindow* window, NSInteger tag);

 private:
  std::deque<Step> steps_;
  AwaitingFallback fallback_;
};
