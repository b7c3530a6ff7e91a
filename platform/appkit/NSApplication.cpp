/*
 * Finds receivers for actions, tracks the windows and their key focus, attaches sheets and runs
 * modal loops. An action with no target is looked up in the key window, then in the window its
 * sheet hangs from, then in the application and its delegate. Modal runs form a stack: a run
 * pushes a session, then alternates main-loop passes with turns of the driver until that session
 * is marked stopped. The stop methods mark the innermost session, so nested runs end from the
 * inside out. Windows are held in plain pointers, so a window that goes away has to be reported
 * through forgetWindow.
 */
#include "platform/appkit/NSApplication.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

NSApplication* NSApp = nullptr;

namespace {

// A responder chain that loops back on itself must not hang the dispatch.
constexpr int longestResponderChain = 10000;

std::string describe(NSWindow* window) {
  return "\"" + toUTF8(sel::title(window)) + "\"";
}

// One pass of the main run loop in the modal mode: what is due now runs (timers of that mode,
// main-queue work), the clock does not move. YES when something ran.
const std::string& modalMode() {
  // Converted once and kept, since the modal loop asks for this name on every pass.
  static const std::string mode = toUTF8(NSModalPanelRunLoopMode);
  return mode;
}

BOOL runMainLoopOnce() {
  return NSRunLoop::main()->runPending(modalMode());
}

// Waits, as a modal run waits for a person's click, until there is something to do in the modal
// mode: main-queue work (how an answer read on another thread comes in) or the next timer of the
// mode. On a virtual clock the clock jumps to that timer, but not past the limit of the run that
// the modal run interrupted, since the person may answer long after it; with nothing before that
// limit, or no limit, it waits for the answer in real time.
void waitForModalWork() {
  NSRunLoop* loop = NSRunLoop::main();
  // Pending queue work must be run by the next loop pass, so neither the clock nor the thread may
  // wait here.
  if (MainDispatchQueue::hasPending()) return;
  double next = loop->nextFireInstant(modalMode());
  if (Clock::isVirtual()) {
    double limit = loop->enclosingLimit();
    // A limit at or beyond distantFutureInterval counts as no limit. With a limit of 60, a timer
    // due at 50 moves the clock to 50 and the next pass fires it; a timer due at 70 leaves the
    // clock alone.
    if (limit < NSDate::distantFutureInterval && next <= limit) {
      Clock::advanceTo(next);
      return;
    }
    // The timer's instant is dropped, so that on a virtual clock a timer beyond the limit does not
    // end the wait below.
    next = std::numeric_limits<double>::infinity();
  }
  loop->waitUntil(next);
}

// Serves the one-argument targetForAction: selector, which searches as if for a nil target.
id targetForActionOnly(NSApplication* self, SEL, SEL action) {
  return self->targetForAction(action, nil, nil);
}

}  // namespace

id NSApplication::sharedApplication(Class self, SEL) {
  // The receiving class matters on the first call alone; a later call on another class gets the
  // object that exists already.
  if (!NSApp) NSApp = rt::cast<NSApplication>(sel::init(sel::alloc(self)));
  return NSApp;
}

NSApplication* NSApplication::shared() {
  return rt::cast<NSApplication>(sel::sharedApplication(classObject()));
}

void NSApplication::setMainMenu(NSMenu* menu) {
  mainMenu_ = menu;
}

id NSApplication::windows() const {
  return appkit::arrayOf(std::vector<id>(windows_.begin(), windows_.end()));
}

NSWindow* NSApplication::mainWindow() const {
  // A sheet can itself carry a sheet, so this climbs until a window has no parent: with C on B and
  // B on A, a key window C gives A.
  NSWindow* window = keyWindow_;
  while (window && window->sheetParent()) window = rt::cast<NSWindow>(window->sheetParent());
  return window;
}

// Asks the responders from the first one upward, then the window, then its delegate. The step
// limit ends a looping chain, after which the window and its delegate still get their turn.
id NSApplication::targetInWindow(NSWindow* window, SEL action) const {
  if (!window) return nil;
  BOOL passedWindow = NO;
  id responder = window->firstResponder();
  for (int step = 0; responder && step < longestResponderChain; ++step) {
    if (appkit::answers(responder, action)) return responder;
    // Noted after the window has been asked as a link of the chain, so that it is not asked a
    // second time below.
    passedWindow = passedWindow || responder == window;
    responder = sel::nextResponder(responder);
  }
  if (!passedWindow && appkit::answers(window, action)) return window;
  id delegate = window->delegate();
  return appkit::answers(delegate, action) ? delegate : nil;
}

// A given target is the sole candidate: when it does not answer the action the result is nil, with
// no search along the chain.
id NSApplication::targetForAction(SEL action, id target, id) const {
  if (!action) return nil;
  if (target) return appkit::answers(target, action) ? target : nil;
  if (id found = targetInWindow(keyWindow_, action)) return found;
  NSWindow* main = mainWindow();
  // Without a key sheet both windows are the same, and a second search would repeat the first.
  if (main != keyWindow_)
    if (id found = targetInWindow(main, action)) return found;
  auto* self = const_cast<NSApplication*>(this);
  if (appkit::answers(self, action)) return self;
  return appkit::answers(delegate_, action) ? delegate_ : nil;
}

// A given target is sent the action directly, without the check that targetForAction makes. The
// search, and the NO for finding nobody, concern a nil target.
BOOL NSApplication::sendAction(SEL action, id target, id sender) {
  if (!action) return NO;
  id receiver = target ? target : targetForAction(action, nil, sender);
  if (!receiver) return NO;
  rt::msg<void>(receiver, action, sender);
  return YES;
}

// The inherited lookup goes first; the delegate gets the action when that declines.
BOOL NSApplication::tryToPerform(SEL action, id argument) {
  if (NSResponder::tryToPerform(action, argument)) return YES;
  if (!appkit::answers(delegate_, action)) return NO;
  rt::msg<void>(delegate_, action, argument);
  return YES;
}

void NSApplication::updateWindows() {
  // A copy, since an update may show or hide windows.
  std::vector<rt::Ref<NSWindow>> visible(frontToBack_.begin(), frontToBack_.end());
  // The copy holds references, so a window let go during an earlier update still exists when its
  // turn comes.
  for (const auto& window : visible) sel::update(window.get());
}

BOOL NSApplication::performKeyEquivalent(id key, NSUInteger modifierMask) {
  return mainMenu_ && mainMenu_->performKeyEquivalent(key, modifierMask);
}

void NSApplication::beginSheet(NSWindow* sheet, NSWindow* window, id delegate, SEL didEndSelector,
                               void* contextInfo) {
  if (!sheet) return;
  // Both tests are needed: a sheet begun without a window has no parent, and the list alone shows
  // that it is in use.
  if (sheet->sheetParent() || std::any_of(sheets_.begin(), sheets_.end(),
                                          [&](const Sheet& s) { return s.sheet.get() == sheet; })) {
    rt::reportFault("-[NSApplication beginSheet:modalForWindow:...]: the window " +
                    describe(sheet) + " is a sheet already");
    return;
  }
  if (window && window->attachedSheet()) {
    rt::reportFault("-[NSApplication beginSheet:modalForWindow:...]: the window " +
                    describe(window) + " has a sheet already");
    return;
  }
  // Recorded and linked before the sheet is shown, so an endSheet sent while it comes up already
  // finds its entry.
  sheets_.push_back({rt::Ref<NSWindow>(sheet), delegate, didEndSelector, contextInfo});
  if (window) {
    sheet->setSheetParent(window);
    window->setAttachedSheet(sheet);
  }
  sel::makeKeyAndOrderFront(sheet, nil);
}

void NSApplication::endSheet(NSWindow* sheet) {
  // Goes through the message rather than a direct call, so a subclass that overrides
  // endSheet:returnCode: sees this form too.
  sel::endSheet_returnCode(this, sheet, NSModalResponseStop);
}

// A window that is not a running sheet is ignored, so ending a sheet twice notifies its delegate
// once. No order-out is sent here.
void NSApplication::endSheetReturnCode(NSWindow* sheet, NSInteger returnCode) {
  auto at = std::find_if(sheets_.begin(), sheets_.end(),
                         [&](const Sheet& s) { return s.sheet.get() == sheet; });
  if (at == sheets_.end()) return;
  // The copied entry keeps the sheet alive through the delegate's call. Since the entry and both
  // links are gone by then, the delegate may begin the same sheet again.
  Sheet ended = *at;
  sheets_.erase(at);
  if (auto* parent = rt::cast<NSWindow>(sheet->sheetParent())) {
    parent->setAttachedSheet(nullptr);
    sheet->setSheetParent(nullptr);
  }
  if (ended.delegate && ended.didEndSelector)
    rt::msg<void>(ended.delegate, ended.didEndSelector, static_cast<id>(sheet), returnCode,
                  ended.contextInfo);
}

NSInteger NSApplication::runModalForWindow(NSWindow* window) {
  if (!window) {
    rt::reportFault("-[NSApplication runModalForWindow:]: no window to run");
    return NSModalResponseAbort;
  }
  for (const auto& session : modalSessions_)
    if (session.window.get() == window) {
      rt::reportFault("-[NSApplication runModalForWindow:]: the window " + describe(window) +
                      " is in a modal run already");
      return NSModalResponseAbort;
    }
  // Sessions are found by depth, since a nested run may grow the list while this one waits.
  const std::size_t depth = modalSessions_.size();
  // Pushed before the window is shown, so a stop sent while it comes up ends this run and not an
  // outer one.
  modalSessions_.push_back({rt::Ref<NSWindow>(window)});
  sel::makeKeyAndOrderFront(window, nil);
  auto stopped = [&] { return modalSessions_[depth].stopped; };
  while (!stopped()) {
    BOOL ranSomething = runMainLoopOnce();
    // Loop work such as a timer may have ended the run, and the driver must then not act on the
    // window. The second check does the same for the driver's own turn.
    if (stopped()) break;
    UIDriver::Turn turn = driver_ ? driver_->takeTurn(window) : UIDriver::Turn::idle;
    if (stopped()) break;
    BOOL driverActed = turn == UIDriver::Turn::acted;
    if (driverActed) sel::updateWindows(this);
    // Waiting is right when the pass ran nothing and the driver expects an answer. If something
    // ran, another pass follows at once, as it may have made new work. If nothing ran and the
    // driver neither acted nor awaits, no later pass could differ, so the run is aborted.
    if (!ranSomething && turn == UIDriver::Turn::awaiting) {
      waitForModalWork();
    } else if (!ranSomething && !driverActed) {
      rt::reportFault("-[NSApplication runModalForWindow:]: nothing answers the modal run of " +
                      describe(window) +
                      (driver_ ? "; the UI driver has no step left" : "; no UI driver") +
                      "; aborted");
      modalSessions_[depth].stopped = YES;
      modalSessions_[depth].code = NSModalResponseAbort;
    }
  }
  // Nested runs have popped their sessions before control returns here, so the last session is
  // this one. The code is read before the pop destroys it.
  NSInteger code = modalSessions_[depth].code;
  modalSessions_.pop_back();
  return code;
}

// Only marks the session; the loop in runModalForWindow notices it at its next check. A second
// stop before then replaces the code, and with no run active the call does nothing.
void NSApplication::endInnermostRun(NSInteger code) {
  if (modalSessions_.empty()) return;
  modalSessions_.back().stopped = YES;
  modalSessions_.back().code = code;
}

void NSApplication::stopModal() {
  endInnermostRun(NSModalResponseStop);
}
void NSApplication::stopModalWithCode(NSInteger code) {
  endInnermostRun(code);
}
void NSApplication::abortModal() {
  endInnermostRun(NSModalResponseAbort);
}

id NSApplication::modalWindow() const {
  return modalSessions_.empty() ? nil : modalSessions_.back().window.get();
}

BOOL NSApplication::isModalRunStopped() const {
  return !modalSessions_.empty() && modalSessions_.back().stopped;
}

std::shared_ptr<UIDriver> NSApplication::setDriver(std::shared_ptr<UIDriver> driver) {
  // After the swap the parameter holds the former driver, which passes to the caller. A null
  // driver leaves modal runs to the run loop alone.
  std::swap(driver, driver_);
  return driver;
}

void NSApplication::rememberWindow(NSWindow* window) {
  windows_.push_back(window);
}

// Clears the window from all three places that hold its plain pointer. No key messages are sent
// and no successor is chosen; that happens in windowDidOrderOut.
void NSApplication::forgetWindow(NSWindow* window) {
  std::erase(windows_, window);
  std::erase(frontToBack_, window);
  if (keyWindow_ == window) keyWindow_ = nullptr;
}

void NSApplication::setKeyWindow(NSWindow* window) {
  if (keyWindow_ == window) return;
  NSWindow* previous = keyWindow_;
  // Changed before the messages go out, so their handlers already see the new key window, and a
  // nested call with the same window returns at once.
  keyWindow_ = window;
  sel::resignKeyWindow(previous);
  sel::becomeKeyWindow(window);
}

void NSApplication::bringToFront(NSWindow* window) {
  // Removed first so that a window is listed once: bringing C forward in A, B, C gives C, A, B.
  std::erase(frontToBack_, window);
  frontToBack_.insert(frontToBack_.begin(), window);
}

// The key focus passes to the frontmost window that is left and can take it.
void NSApplication::windowDidOrderOut(NSWindow* window) {
  // Removed before the search, so the window cannot be chosen as its own successor.
  std::erase(frontToBack_, window);
  if (keyWindow_ != window) return;
  auto next = std::find_if(frontToBack_.begin(), frontToBack_.end(),
                           [](NSWindow* w) { return sel::canBecomeKeyWindow(w); });
  setKeyWindow(next == frontToBack_.end() ? nullptr : *next);
}

// Binds selectors to the methods above. The window bookkeeping, setDriver and performKeyEquivalent
// are not in this table and are called as C++ methods.
DEFERRO_IMPLEMENT(NSApplication, NSResponder) {
  c.classMethod<&NSApplication::sharedApplication>(sel::sharedApplication);
  c.method<&NSApplication::mainMenu>(sel::mainMenu)
      .method<&NSApplication::setMainMenu>(sel::setMainMenu)
      .method<&NSApplication::delegate>(sel::delegate)
      .method<&NSApplication::setDelegate>(sel::setDelegate)
      .method<&NSApplication::windows>(sel::windows)
      .method<&NSApplication::keyWindow>(sel::keyWindow)
      .method<&NSApplication::mainWindow>(sel::mainWindow)
      .method<&NSApplication::targetForAction>(sel::targetForAction_to_from)
      .method<&targetForActionOnly>(sel::targetForAction)
      .method<&NSApplication::sendAction>(sel::sendAction_to_from)
      .method<&NSApplication::tryToPerform>(sel::tryToPerform_with)
      .method<&NSApplication::updateWindows>(sel::updateWindows)
      .method<&NSApplication::beginSheet>(
          "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:")
      .method<&NSApplication::endSheet>(sel::endSheet)
      .method<&NSApplication::endSheetReturnCode>(sel::endSheet_returnCode)
      .method<&NSApplication::runModalForWindow>(sel::runModalForWindow)
      .method<&NSApplication::stopModal>(sel::stopModal)
      .method<&NSApplication::stopModalWithCode>(sel::stopModalWithCode)
      .method<&NSApplication::abortModal>(sel::abortModal)
      .method<&NSApplication::modalWindow>(sel::modalWindow);
}
