#include "platform/appkit/NSWindow.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSString.h"

NSWindow::~NSWindow() {
  if (attachedSheet_) attachedSheet_->setSheetParent(nullptr);
  rt::msg<void>(toolbar_.get(), "_setWindow:"_sel, nil);
  if (contentView_) {
    rt::msg<void>(contentView_.get(), "_setWindow:"_sel, nil);
    contentView_->setNextResponder(nullptr);
  }
  if (NSApp) NSApp->forgetWindow(this);
}

id NSWindow::init() {
  return rt::msg<id>(this, "initWithContentRect:styleMask:backing:defer:"_sel, NSRect{},
                     NSTitledWindowMask, NSBackingStoreBuffered, NO);
}

id NSWindow::initWithContentRect(NSRect contentRect, NSUInteger styleMask, NSUInteger, BOOL) {
  frame_ = contentRect;
  styleMask_ = styleMask;
  setTitle(nil);
  auto view = rt::adopt(
      rt::msg<NSView*>(rt::msg<id>(NSView::classObject(), "alloc"_sel), "initWithFrame:"_sel,
                       NSMakeRect(0, 0, contentRect.size.width, contentRect.size.height)));
  setContentView(view.get());
  NSApplication::shared()->rememberWindow(this);
  return this;
}

void NSWindow::setTitle(id title) {
  title_ = appkit::copied(title ? title : ""_ns);
}

void NSWindow::setFrameDisplay(NSRect frame, BOOL) {
  frame_ = frame;
  placeContentView();
}

void NSWindow::setContentSize(NSSize size) {
  frame_.size = size;
  placeContentView();
}

// Without decorations drawn, window and content view have one size: a new content view gives
// the window its size, a new frame resizes the content view.
void NSWindow::placeContentView() {
  rt::msg<void>(contentView_.get(), "setFrame:"_sel,
                NSMakeRect(0, 0, frame_.size.width, frame_.size.height));
}

void NSWindow::setContentView(NSView* view) {
  if (view == contentView_.get()) return;
  if (contentView_) {
    rt::msg<void>(contentView_.get(), "_setWindow:"_sel, nil);
    contentView_->setNextResponder(nullptr);
  }
  if (view) rt::msg<void>(view, "removeFromSuperview"_sel);
  contentView_ = view;
  if (!view) return;
  NSRect viewFrame = rt::msg<NSRect>(view, "frame"_sel);
  frame_.size = viewFrame.size;
  placeContentView();
  auto* controller = rt::dynamicCast<NSResponder>(contentViewController_.get());
  if (controller && rt::msg<id>(controller, "view"_sel) == view) {
    view->setNextResponder(controller);
    controller->setNextResponder(this);
  } else {
    view->setNextResponder(this);
  }
  rt::msg<void>(view, "_setWindow:"_sel, this);
}

void NSWindow::setContentViewController(id controller) {
  if (controller == contentViewController_.get()) return;
  if (auto* old = rt::dynamicCast<NSResponder>(contentViewController_.get()))
    old->setNextResponder(nullptr);
  contentViewController_ = controller;
  if (controller) setContentView(rt::msg<NSView*>(controller, "view"_sel));
}

void NSWindow::setToolbar(NSToolbar* toolbar) {
  if (toolbar == toolbar_.get()) return;
  rt::msg<void>(toolbar_.get(), "_setWindow:"_sel, nil);
  toolbar_ = toolbar;
  rt::msg<void>(toolbar, "_setWindow:"_sel, this);
}

id NSWindow::firstResponder() const {
  return firstResponder_ ? firstResponder_.get() : const_cast<NSWindow*>(this);
}

BOOL NSWindow::makeFirstResponder(id responder) {
  id current = firstResponder();
  if (responder == current) return YES;
  if (responder && responder != this && !rt::msg<BOOL>(responder, "acceptsFirstResponder"_sel))
    return NO;
  if (!rt::msg<BOOL>(current, "resignFirstResponder"_sel)) return NO;
  firstResponder_ = responder == this ? nullptr : responder;
  if (responder && !rt::msg<BOOL>(responder, "becomeFirstResponder"_sel)) firstResponder_ = nullptr;
  return YES;
}

BOOL NSWindow::isKeyWindow() const {
  return NSApp && NSApp->keyWindow() == this;
}

void NSWindow::makeKeyAndOrderFront(id sender) {
  rt::msg<void>(this, "orderFront:"_sel, sender);
  rt::msg<void>(this, "makeKeyWindow"_sel);
}

void NSWindow::makeKeyWindow() {
  if (rt::msg<BOOL>(this, "canBecomeKeyWindow"_sel)) NSApplication::shared()->setKeyWindow(this);
}

void NSWindow::orderFront(id) {
  visible_ = YES;
  NSApplication::shared()->bringToFront(this);
}

void NSWindow::orderOut(id) {
  visible_ = NO;
  if (NSApp) NSApp->windowDidOrderOut(this);
}

void NSWindow::close() {
  rt::msg<void>(this, "orderOut:"_sel, nil);
}

void NSWindow::update() {
  if (toolbar_ && toolbar_->isVisible()) rt::msg<void>(toolbar_.get(), "validateVisibleItems"_sel);
}

void NSWindow::performClose(id) {
  if (appkit::answers(delegate_, "windowShouldClose:"_sel) &&
      !rt::msg<BOOL>(delegate_, "windowShouldClose:"_sel, this))
    return;
  rt::msg<void>(this, "close"_sel);
}

void NSWindow::setAttachedSheet(NSWindow* sheet) {
  attachedSheet_ = sheet;
}

DEFERRO_IMPLEMENT(NSWindow, NSResponder) {
  c.method<&NSWindow::init>("init")
      .method<&NSWindow::initWithContentRect>("initWithContentRect:styleMask:backing:defer:")
      .method<&NSWindow::title>("title")
      .method<&NSWindow::setTitle>("setTitle:")
      .method<&NSWindow::frame>("frame")
      .method<&NSWindow::setFrameDisplay>("setFrame:display:")
      .method<&NSWindow::setContentSize>("setContentSize:")
      .method<&NSWindow::styleMask>("styleMask")
      .method<&NSWindow::setStyleMask>("setStyleMask:")
      .method<&NSWindow::level>("level")
      .method<&NSWindow::setLevel>("setLevel:")
      .method<&NSWindow::contentView>("contentView")
      .method<&NSWindow::setContentView>("setContentView:")
      .method<&NSWindow::contentViewController>("contentViewController")
      .method<&NSWindow::setContentViewController>("setContentViewController:")
      .method<&NSWindow::windowController>("windowController")
      .method<&NSWindow::setWindowController>("setWindowController:")
      .method<&NSWindow::delegate>("delegate")
      .method<&NSWindow::setDelegate>("setDelegate:")
      .method<&NSWindow::toolbar>("toolbar")
      .method<&NSWindow::setToolbar>("setToolbar:")
      .method<&NSWindow::firstResponder>("firstResponder")
      .method<&NSWindow::makeFirstResponder>("makeFirstResponder:")
      .method<&NSWindow::isVisible>("isVisible")
      .method<&NSWindow::isKeyWindow>("isKeyWindow")
      .method<&NSWindow::canBecomeKeyWindow>("canBecomeKeyWindow")
      .method<&NSWindow::becomeKeyWindow>("becomeKeyWindow")
      .method<&NSWindow::resignKeyWindow>("resignKeyWindow")
      .method<&NSWindow::makeKeyAndOrderFront>("makeKeyAndOrderFront:")
      .method<&NSWindow::makeKeyWindow>("makeKeyWindow")
      .method<&NSWindow::orderFront>("orderFront:")
      .method<&NSWindow::orderOut>("orderOut:")
      .method<&NSWindow::close>("close")
      .method<&NSWindow::update>("update")
      .method<&NSWindow::performClose>("performClose:")
      .method<&NSWindow::sheetParent>("sheetParent")
      .method<&NSWindow::attachedSheet>("attachedSheet")
      .method<&NSWindow::isSheet>("isSheet");
}
