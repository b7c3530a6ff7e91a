/*
 * Keeps a controller and its window pointing at each other. Assigning a window first detaches the
 * old one, then stores the new one and makes this controller both its window controller and its
 * next responder. The remaining methods forward messages to the window held.
 */
#include "platform/appkit/NSWindowController.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSWindow.h"
#include "platform/runtime/NSObject.h"

NSWindowController::~NSWindowController() {
  // The window may outlive this controller if something else holds it, so its back pointers must
  // go first.
  letGo();
}

id NSWindowController::init() {
  return sel::initWithWindow(this, nil);
}

id NSWindowController::initWithWindow(NSWindow* window) {
  setWindow(window);
  return this;
}

void NSWindowController::letGo() {
  if (!window_) return;
  // Each link is cleared only if it still names this controller; a link since pointed at another
  // object stays untouched.
  if (window_->windowController() == this) window_->setWindowController(nil);
  if (window_->nextResponder() == this) window_->setNextResponder(nullptr);
}

void NSWindowController::setWindow(NSWindow* window) {
  // Setting the same window again does nothing, so windowDidLoad is not sent a second time.
  if (window == window_.get()) return;
  // Must run before the assignment, while window_ still names the old window.
  letGo();
  window_ = window;
  if (!window) return;
  window->setWindowController(this);
  window->setNextResponder(this);
  // Sent as a message, once both links are in place; a direct call would always run the empty body
  // declared in this class.
  sel::windowDidLoad(this);
}

id NSWindowController::contentViewController() const {
  return sel::contentViewController(window_.get());
}

void NSWindowController::setContentViewController(id controller) {
  sel::setContentViewController(window_.get(), controller);
}

void NSWindowController::showWindow(id sender) {
  sel::makeKeyAndOrderFront(window_.get(), sender);
}

void NSWindowController::close() {
  sel::close(window_.get());
}

DEFERRO_IMPLEMENT(NSWindowController, NSResponder) {
  c.method<&NSWindowController::init>(sel::init)
      .method<&NSWindowController::initWithWindow>(sel::initWithWindow)
      .method<&NSWindowController::window>(sel::window)
      .method<&NSWindowController::setWindow>(sel::setWindow)
      .method<&NSWindowController::isWindowLoaded>(sel::isWindowLoaded)
      .method<&NSWindowController::windowDidLoad>(sel::windowDidLoad)
      .method<&NSWindowController::contentViewController>(sel::contentViewController)
      .method<&NSWindowController::setContentViewController>(sel::setContentViewController)
      .method<&NSWindowController::showWindow>(sel::showWindow)
      .method<&NSWindowController::close>(sel::close);
}
