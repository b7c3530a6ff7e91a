// Owns a window and stands behind it in the responder chain, so that actions which nothing in
// the window answers reach the controller.
#pragma once

#include "platform/appkit/NSWindow.h"

struct NSWindowController : NSResponder {
  DEFERRO_OBJECT(NSWindowController, NSResponder);
  ~NSWindowController() override;

  id init();
  id initWithWindow(NSWindow* window);

  NSWindow* window() const { return window_.get(); }
  void setWindow(NSWindow* window);
  BOOL isWindowLoaded() const { return window_ != nullptr; }
  void windowDidLoad() {}

  // Both reach the window's content view controller.
  id contentViewController() const;
  void setContentViewController(id controller);

  void showWindow(id sender);
  void close();

 private:
  void letGo();

  rt::Ref<NSWindow> window_;
};
