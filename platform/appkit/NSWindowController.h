// Owns a window and stands behind it in the responder chain, so that actions which nothing in
// the window answers reach the controller.
#pragma once

#include "platform/appkit/NSWindow.h"
#include "platform/runtime/Messaging.h"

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

struct NSWindow;

namespace sel {
inline constexpr rt::Selector<"initWithWindow:", id(NSWindow*)> initWithWindow;
inline constexpr rt::Selector<"isWindowLoaded", BOOL()> isWindowLoaded;
inline constexpr rt::Selector<"setWindow:", void(NSWindow*)> setWindow;
inline constexpr rt::Selector<"showWindow:", void(id)> showWindow;
inline constexpr rt::Selector<"windowDidLoad", void()> windowDidLoad;
}  // namespace sel
