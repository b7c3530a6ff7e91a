// A window without a screen: its title and frame, the tree of views it holds, whether it is
// shown and whether it has the keyboard focus (is key), the responder that gets actions first,
// its toolbar, and the sheet attached to it.
#pragma once

#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

inline constexpr NSUInteger NSBorderlessWindowMask = 0;
inline constexpr NSUInteger NSTitledWindowMask = 1 << 0;
inline constexpr NSUInteger NSClosableWindowMask = 1 << 1;
inline constexpr NSUInteger NSMiniaturizableWindowMask = 1 << 2;
inline constexpr NSUInteger NSResizableWindowMask = 1 << 3;
inline constexpr NSUInteger NSUtilityWindowMask = 1 << 4;
inline constexpr NSUInteger NSDocModalWindowMask = 1 << 6;

inline constexpr NSUInteger NSBackingStoreBuffered = 2;

inline constexpr NSInteger NSNormalWindowLevel = 0;
inline constexpr NSInteger NSFloatingWindowLevel = 3;
inline constexpr NSInteger NSModalPanelWindowLevel = 8;
inline constexpr NSInteger NSPopUpMenuWindowLevel = 101;

struct NSWindow : NSResponder {
  DEFERRO_OBJECT(NSWindow, NSResponder);
  ~NSWindow() override;

  id init();
  id initWithContentRect(NSRect contentRect, NSUInteger styleMask, NSUInteger backing, BOOL defer);

  id title() const { return title_.get(); }
  void setTitle(id title);
  NSRect frame() const { return frame_; }
  void setFrameDisplay(NSRect frame, BOOL display);
  void setContentSize(NSSize size);
  NSUInteger styleMask() const { return styleMask_; }
  void setStyleMask(NSUInteger mask) { styleMask_ = mask; }
  NSInteger level() const { return level_; }
  void setLevel(NSInteger level) { level_ = level; }

  NSView* contentView() const { return contentView_.get(); }
  void setContentView(NSView* view);
  id contentViewController() const { return contentViewController_.get(); }
  void setContentViewController(id controller);
  id windowController() const { return windowController_; }
  void setWindowController(id controller) { windowController_ = controller; }
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }

  NSToolbar* toolbar() const { return toolbar_.get(); }
  void setToolbar(NSToolbar* toolbar);

  // The window itself when no other responder has been made first.
  id firstResponder() const;
  // Refused (NO) when the responder does not accept, or the current one will not resign.
  BOOL makeFirstResponder(id responder);

  BOOL isVisible() const { return visible_; }
  BOOL isKeyWindow() const;
  BOOL canBecomeKeyWindow() const { return YES; }
  void becomeKeyWindow() {}
  void resignKeyWindow() {}
  void makeKeyAndOrderFront(id sender);
  void makeKeyWindow();
  void orderFront(id sender);
  void orderOut(id sender);
  void close();
  // What the window does after each event: its toolbar validates its items.
  void update();
  // Asks the delegate's windowShouldClose: first.
  void performClose(id sender);

  id sheetParent() const { return sheetParent_; }
  id attachedSheet() const { return attachedSheet_.get(); }
  BOOL isSheet() const { return sheetParent_ != nullptr; }
  // Called by the application when a sheet is attached to `parent` or leaves it.
  void setSheetParent(NSWindow* parent) { sheetParent_ = parent; }
  void setAttachedSheet(NSWindow* sheet);

 private:
  void placeContentView();

  rt::Ref<NSObject> title_;
  NSRect frame_{};
  NSUInteger styleMask_ = NSTitledWindowMask;
  NSInteger level_ = NSNormalWindowLevel;
  rt::Ref<NSView> contentView_;
  rt::Ref<NSObject> contentViewController_;
  rt::Ref<NSToolbar> toolbar_;
  // Retained, so a view that leaves the tree cannot leave a dangling first responder; null
  // stands for the window itself, which must not retain itself.
  rt::Ref<NSObject> firstResponder_;
  rt::Ref<NSWindow> attachedSheet_;
  NSWindow* sheetParent_ = nullptr;  // not retained: the parent holds its sheet
  id windowController_ = nullptr;    // not retained: the controller owns its window
  id delegate_ = nullptr;            // not retained, as delegates never are
  BOOL visible_ = NO;
};

struct NSToolbar;

namespace sel {
inline constexpr rt::Selector<"attachedSheet", id()> attachedSheet;
inline constexpr rt::Selector<"becomeKeyWindow", void()> becomeKeyWindow;
inline constexpr rt::Selector<"canBecomeKeyWindow", BOOL()> canBecomeKeyWindow;
inline constexpr rt::Selector<"firstResponder", id()> firstResponder;
inline constexpr rt::Selector<"initWithContentRect:styleMask:backing:defer:",
                              id(NSRect, NSUInteger, NSUInteger, BOOL)>
    initWithContentRect_styleMask_backing_defer;
inline constexpr rt::Selector<"isKeyWindow", BOOL()> isKeyWindow;
inline constexpr rt::Selector<"isSheet", BOOL()> isSheet;
inline constexpr rt::Selector<"level", NSInteger()> level;
inline constexpr rt::Selector<"makeFirstResponder:", BOOL(id)> makeFirstResponder;
inline constexpr rt::Selector<"makeKeyAndOrderFront:", void(id)> makeKeyAndOrderFront;
inline constexpr rt::Selector<"makeKeyWindow", void()> makeKeyWindow;
inline constexpr rt::Selector<"orderFront:", void(id)> orderFront;
inline constexpr rt::Selector<"orderOut:", void(id)> orderOut;
inline constexpr rt::Selector<"performClose:", void(id)> performClose;
inline constexpr rt::Selector<"resignKeyWindow", void()> resignKeyWindow;
inline constexpr rt::Selector<"setContentSize:", void(NSSize)> setContentSize;
inline constexpr rt::Selector<"setFrame:display:", void(NSRect, BOOL)> setFrame_display;
inline constexpr rt::Selector<"setLevel:", void(NSInteger)> setLevel;
inline constexpr rt::Selector<"setStyleMask:", void(NSUInteger)> setStyleMask;
inline constexpr rt::Selector<"setToolbar:", void(NSToolbar*)> setToolbar;
inline constexpr rt::Selector<"setWindowController:", void(id)> setWindowController;
inline constexpr rt::Selector<"sheetParent", id()> sheetParent;
inline constexpr rt::Selector<"styleMask", NSUInteger()> styleMask;
inline constexpr rt::Selector<"windowController", id()> windowController;
inline constexpr rt::Selector<"windowShouldClose:", BOOL(id)> windowShouldClose;
}  // namespace sel
