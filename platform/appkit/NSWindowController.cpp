#include "platform/appkit/NSWindowController.h"

NSWindowController::~NSWindowController() {
  letGo();
}

id NSWindowController::init() {
  return rt::msg<id>(this, "initWithWindow:"_sel, nil);
}

id NSWindowController::initWithWindow(NSWindow* window) {
  setWindow(window);
  return this;
}

void NSWindowController::letGo() {
  if (!window_) return;
  if (window_->windowController() == this) window_->setWindowController(nil);
  if (window_->nextResponder() == this) window_->setNextResponder(nullptr);
}

void NSWindowController::setWindow(NSWindow* window) {
  if (window == window_.get()) return;
  letGo();
  window_ = window;
  if (!window) return;
  window->setWindowController(this);
  window->setNextResponder(this);
  rt::msg<void>(this, "windowDidLoad"_sel);
}

id NSWindowController::contentViewController() const {
  return rt::msg<id>(window_.get(), "contentViewController"_sel);
}

void NSWindowController::setContentViewController(id controller) {
  rt::msg<void>(window_.get(), "setContentViewController:"_sel, controller);
}

void NSWindowController::showWindow(id sender) {
  rt::msg<void>(window_.get(), "makeKeyAndOrderFront:"_sel, sender);
}

void NSWindowController::close() {
  rt::msg<void>(window_.get(), "close"_sel);
}

DEFERRO_IMPLEMENT(NSWindowController, NSResponder) {
  c.method<&NSWindowController::init>("init")
      .method<&NSWindowController::initWithWindow>("initWithWindow:")
      .method<&NSWindowController::window>("window")
      .method<&NSWindowController::setWindow>("setWindow:")
      .method<&NSWindowController::isWindowLoaded>("isWindowLoaded")
      .method<&NSWindowController::windowDidLoad>("windowDidLoad")
      .method<&NSWindowController::contentViewController>("contentViewController")
      .method<&NSWindowController::setContentViewController>("setContentViewController:")
      .method<&NSWindowController::showWindow>("showWindow:")
      .method<&NSWindowController::close>("close");
}
