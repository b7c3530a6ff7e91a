// The one application object of the process: its main menu, its windows and which of them is
// key, the dispatch of actions along the responder chain, key equivalents through the main
// menu, sheets, and modal runs. A modal run is a nested run of the main run loop that lasts
// until an action stops it; without a screen, the installed UI driver is what presses the
// buttons (see UIDriver).
#pragma once

#include <memory>
#include <vector>

#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSWindow.h"
#include "platform/runtime/Messaging.h"

class UIDriver;

// The codes with which a modal run ends when no action chose one.
inline constexpr NSInteger NSModalResponseStop = -1000;
inline constexpr NSInteger NSModalResponseAbort = -1001;
inline constexpr NSInteger NSModalResponseContinue = -1002;
inline constexpr NSInteger NSRunStoppedResponse = NSModalResponseStop;
inline constexpr NSInteger NSRunAbortedResponse = NSModalResponseAbort;
inline constexpr NSInteger NSRunContinuesResponse = NSModalResponseContinue;

struct NSApplication;

// Whatever `sharedApplication` made first, on whichever class it was sent to; null before.
extern NSApplication* NSApp;

struct NSApplication : NSResponder {
  DEFERRO_OBJECT(NSApplication, NSResponder);

  // Makes NSApp on the receiving class the first time; a subclass of the host can be that class.
  static id sharedApplication(Class self, SEL);
  // NSApp, made as a plain NSApplication when nothing made it yet.
  static NSApplication* shared();

  NSMenu* mainMenu() const { return mainMenu_.get(); }
  void setMainMenu(NSMenu* menu);
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }

  id windows() const;
  NSWindow* keyWindow() const { return keyWindow_; }
  // The window that a key sheet belongs to, otherwise the key window.
  NSWindow* mainWindow() const;

  // Where an action goes: a given target when it answers the action; for a nil target, the key
  // window's responder chain from its first responder, the window's delegate, then the same for
  // the main window when that is another one, then the application and its delegate.
  id targetForAction(SEL action, id target, id sender) const;
  // Sends `action` with `sender` as its argument; NO when nothing takes it.
  BOOL sendAction(SEL action, id target, id sender);
  BOOL tryToPerform(SEL action, id argument);

  // Sends update to every visible window, as after each event.
  void updateWindows();

  // Dispatches a key equivalent through the main menu: the matching item is validated and, when
  // enabled, performed. YES when an item was performed.
  BOOL performKeyEquivalent(id key, NSUInteger modifierMask);

  void beginSheet(NSWindow* sheet, NSWindow* window, id delegate, SEL didEndSelector,
                  void* contextInfo);
  void endSheet(NSWindow* sheet);
  // Detaches the sheet and sends the modal delegate its didEnd selector, shaped like
  // sheetDidEnd:returnCode:contextInfo:, with `returnCode`.
  void endSheetReturnCode(NSWindow* sheet, NSInteger returnCode);

  // Blocks until an action stops the run, and answers the code it stopped with. The windows
  // are updated after each turn of the UI driver, as after an event. Refused with a
  // fault (and NSModalResponseAbort) for a window that is in a modal run already. A run in which
  // neither the run loop nor the UI driver has anything left to do is aborted with a fault; one
  // whose driver awaits an answer from outside waits for it, firing the timers of the modal mode
  // meanwhile (on a virtual clock up to the limit of the run it interrupted).
  NSInteger runModalForWindow(NSWindow* window);
  void stopModal();
  void stopModalWithCode(NSInteger code);
  void abortModal();
  id modalWindow() const;
  // Whether the innermost modal run has been told to stop and is about to return.
  BOOL isModalRunStopped() const;

  // The driver that answers modal runs; returns the one it replaces.
  std::shared_ptr<UIDriver> setDriver(std::shared_ptr<UIDriver> driver);
  UIDriver* driver() const { return driver_.get(); }

  // Bookkeeping that windows report to the application.
  void rememberWindow(NSWindow* window);
  void forgetWindow(NSWindow* window);
  void setKeyWindow(NSWindow* window);
  void bringToFront(NSWindow* window);
  void windowDidOrderOut(NSWindow* window);

 private:
  struct ModalSession {
    rt::Ref<NSWindow> window;
    BOOL stopped = NO;
    NSInteger code = NSModalResponseStop;
  };
  struct Sheet {
    rt::Ref<NSWindow> sheet;
    id delegate;
    SEL didEndSelector;
    void* contextInfo;
  };

  id targetInWindow(NSWindow* window, SEL action) const;
  void endInnermostRun(NSInteger code);

  rt::Ref<NSMenu> mainMenu_;
  id delegate_ = nullptr;  // not retained, as delegates never are
  // Not retained: a window tells the application when it goes away.
  std::vector<NSWindow*> windows_;
  std::vector<NSWindow*> frontToBack_;
  NSWindow* keyWindow_ = nullptr;
  std::vector<ModalSession> modalSessions_;
  std::vector<Sheet> sheets_;
  std::shared_ptr<UIDriver> driver_;
};

struct NSMenu;
struct NSWindow;

namespace sel {
inline constexpr rt::Selector<"abortModal", void()> abortModal;
inline constexpr rt::Selector<"beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
                              void(NSWindow*, NSWindow*, id, SEL, void*)>
    beginSheet_modalForWindow_modalDelegate_didEndSelector_contextInfo;
inline constexpr rt::Selector<"endSheet:", void(NSWindow*)> endSheet;
inline constexpr rt::Selector<"endSheet:returnCode:", void(NSWindow*, NSInteger)>
    endSheet_returnCode;
inline constexpr rt::Selector<"keyWindow", NSWindow*()> keyWindow;
inline constexpr rt::Selector<"mainMenu", NSMenu*()> mainMenu;
inline constexpr rt::Selector<"mainWindow", NSWindow*()> mainWindow;
inline constexpr rt::Selector<"modalWindow", id()> modalWindow;
inline constexpr rt::Selector<"runModalForWindow:", NSInteger(NSWindow*)> runModalForWindow;
inline constexpr rt::Selector<"sendAction:to:from:", BOOL(SEL, id, id)> sendAction_to_from;
inline constexpr rt::Selector<"setMainMenu:", void(NSMenu*)> setMainMenu;
inline constexpr rt::Selector<"sharedApplication", id()> sharedApplication;
inline constexpr rt::Selector<"stopModal", void()> stopModal;
inline constexpr rt::Selector<"stopModalWithCode:", void(NSInteger)> stopModalWithCode;
inline constexpr rt::Selector<"targetForAction:", id(SEL)> targetForAction;
inline constexpr rt::Selector<"targetForAction:to:from:", id(SEL, id, id)> targetForAction_to_from;
inline constexpr rt::Selector<"updateWindows", void()> updateWindows;
inline constexpr rt::Selector<"windows", id()> windows;
}  // namespace sel
