/*
 * Holds a window's state and links its content view, controller and toolbar to it. Window and
 * content view are kept at one size, whichever of the two changes through the window's methods.
 * Which window is key and which is in front is left to NSApplication, which is told when a window
 * is created, shown, hidden or destroyed. Showing, hiding and closing go through messages, so a
 * subclass's own methods take part.
 */
#include "platform/appkit/NSWindow.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// The sheet, toolbar and content view may be retained elsewhere and outlive the window, so their
// links to it are cut first. NSApp can be null here, hence the test.
NSWindow::~NSWindow() {
  if (attachedSheet_) attachedSheet_->setSheetParent(nullptr);
  sel::_setWindow(toolbar_.get(), nil);
  if (contentView_) {
    sel::_setWindow(contentView_.get(), nil);
    contentView_->setNextResponder(nullptr);
  }
  if (NSApp) NSApp->forgetWindow(this);
}

id NSWindow::init() {
  return sel::initWithContentRect_styleMask_backing_defer(this, NSRect{}, NSTitledWindowMask,
                                                          NSBackingStoreBuffered, NO);
}

// The content rectangle becomes the frame unchanged, since no decorations are added; the backing
// and defer arguments are ignored. rememberWindow has its counterpart in the destructor's
// forgetWindow.
id NSWindow::initWithContentRect(NSRect contentRect, NSUInteger styleMask, NSUInteger, BOOL) {
  frame_ = contentRect;
  styleMask_ = styleMask;
  setTitle(nil);
  auto view = rt::make<NSView>(sel::initWithFrame,
                               NSMakeRect(0, 0, contentRect.size.width, contentRect.size.height));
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
  // The origin is zero because the view is placed within the window: a window at (50, 60) of 300
  // by 200 gives its content view the frame (0, 0, 300, 200).
  sel::setFrame(contentView_.get(), NSMakeRect(0, 0, frame_.size.width, frame_.size.height));
}

void NSWindow::setContentView(NSView* view) {
  if (view == contentView_.get()) return;
  if (contentView_) {
    sel::_setWindow(contentView_.get(), nil);
    contentView_->setNextResponder(nullptr);
  }
  if (view) sel::removeFromSuperview(view);
  contentView_ = view;
  // Without a view the window keeps the size it had.
  if (!view) return;
  NSRect viewFrame = sel::frame(view);
  // Only the size is taken over. A view of 120 by 80 at (5, 5) makes the window 120 by 80 where it
  // stands, and placeContentView then moves the view to (0, 0).
  frame_.size = viewFrame.size;
  placeContentView();
  auto* controller = rt::dynamicCast<NSResponder>(contentViewController_.get());
  // When the view belongs to the content view controller, the responder chain runs from view to
  // controller to window; otherwise it goes straight from view to window.
  if (controller && sel::view(controller) == view) {
    view->setNextResponder(controller);
    controller->setNextResponder(this);
  } else {
    view->setNextResponder(this);
  }
  // Sent last, so that viewDidMoveToWindow finds the size and the responder chain settled.
  sel::_setWindow(view, this);
}

void NSWindow::setContentViewController(id controller) {
  if (controller == contentViewController_.get()) return;
  if (auto* old = rt::dynamicCast<NSResponder>(contentViewController_.get()))
    old->setNextResponder(nullptr);
  // Must be stored before setContentView, which reads it to decide whether the controller joins
  // the responder chain. Asking the controller for its view below may load it.
  contentViewController_ = controller;
  if (controller) setContentView(rt::cast<NSView>(sel::view(controller)));
}

void NSWindow::setToolbar(NSToolbar* toolbar) {
  if (toolbar == toolbar_.get()) return;
  // The old toolbar is told before the assignment, which may release it.
  sel::_setWindow(toolbar_.get(), nil);
  toolbar_ = toolbar;
  sel::_setWindow(toolbar, this);
}

id NSWindow::firstResponder() const {
  return firstResponder_ ? firstResponder_.get() : const_cast<NSWindow*>(this);
}

// The candidate is asked before the current responder resigns, so a refusal there changes nothing.
// Nil and the window itself skip that question, and both leave the window as first responder. If
// the candidate then declines in becomeFirstResponder, the window takes over and the answer is
// still YES, because the old responder has already resigned.
BOOL NSWindow::makeFirstResponder(id responder) {
  id current = firstResponder();
  if (responder == current) return YES;
  if (responder && responder != this && !sel::acceptsFirstResponder(responder)) return NO;
  if (!sel::resignFirstResponder(current)) return NO;
  firstResponder_ = responder == this ? nullptr : responder;
  if (responder && !sel::becomeFirstResponder(responder)) firstResponder_ = nullptr;
  return YES;
}

BOOL NSWindow::isKeyWindow() const {
  return NSApp && NSApp->keyWindow() == this;
}

void NSWindow::makeKeyAndOrderFront(id sender) {
  sel::orderFront(this, sender);
  sel::makeKeyWindow(this);
}

void NSWindow::makeKeyWindow() {
  // A window that refuses to become key is still brought forward by makeKeyAndOrderFront.
  if (sel::canBecomeKeyWindow(this)) NSApplication::shared()->setKeyWindow(this);
}

void NSWindow::orderFront(id) {
  visible_ = YES;
  NSApplication::shared()->bringToFront(this);
}

void NSWindow::orderOut(id) {
  // Changed before the application hears of it, so that isVisible already answers NO when it
  // reacts.
  visible_ = NO;
  if (NSApp) NSApp->windowDidOrderOut(this);
}

// Only hides the window, without asking the delegate; orderFront can show it again.
void NSWindow::close() {
  sel::orderOut(this, nil);
}

void NSWindow::update() {
  if (toolbar_ && toolbar_->isVisible()) sel::validateVisibleItems(toolbar_.get());
}

void NSWindow::performClose(id) {
  // A delegate that does not implement windowShouldClose: counts as agreeing.
  if (appkit::answers(delegate_, sel::windowShouldClose.sel()) &&
      !sel::windowShouldClose(delegate_, this))
    return;
  sel::close(this);
}

void NSWindow::setAttachedSheet(NSWindow* sheet) {
  // Sets the parent's half of the link only; the sheet's pointer back is set through
  // setSheetParent. Both setters are absent from the table below, so they are plain C++ calls, not
  // messages.
  attachedSheet_ = sheet;
}

DEFERRO_IMPLEMENT(NSWindow, NSResponder) {
  c.method<&NSWindow::init>(sel::init)
      .method<&NSWindow::initWithContentRect>(sel::initWithContentRect_styleMask_backing_defer)
      .method<&NSWindow::title>(sel::title)
      .method<&NSWindow::setTitle>(sel::setTitle)
      .method<&NSWindow::frame>(sel::frame)
      .method<&NSWindow::setFrameDisplay>(sel::setFrame_display)
      .method<&NSWindow::setContentSize>(sel::setContentSize)
      .method<&NSWindow::styleMask>(sel::styleMask)
      .method<&NSWindow::setStyleMask>(sel::setStyleMask)
      .method<&NSWindow::level>(sel::level)
      .method<&NSWindow::setLevel>(sel::setLevel)
      .method<&NSWindow::contentView>(sel::contentView)
      .method<&NSWindow::setContentView>(sel::setContentView)
      .method<&NSWindow::contentViewController>(sel::contentViewController)
      .method<&NSWindow::setContentViewController>(sel::setContentViewController)
      .method<&NSWindow::windowController>(sel::windowController)
      .method<&NSWindow::setWindowController>(sel::setWindowController)
      .method<&NSWindow::delegate>(sel::delegate)
      .method<&NSWindow::setDelegate>(sel::setDelegate)
      .method<&NSWindow::toolbar>(sel::toolbar)
      .method<&NSWindow::setToolbar>(sel::setToolbar)
      .method<&NSWindow::firstResponder>(sel::firstResponder)
      .method<&NSWindow::makeFirstResponder>(sel::makeFirstResponder)
      .method<&NSWindow::isVisible>(sel::isVisible)
      .method<&NSWindow::isKeyWindow>(sel::isKeyWindow)
      .method<&NSWindow::canBecomeKeyWindow>(sel::canBecomeKeyWindow)
      .method<&NSWindow::becomeKeyWindow>(sel::becomeKeyWindow)
      .method<&NSWindow::resignKeyWindow>(sel::resignKeyWindow)
      .method<&NSWindow::makeKeyAndOrderFront>(sel::makeKeyAndOrderFront)
      .method<&NSWindow::makeKeyWindow>(sel::makeKeyWindow)
      .method<&NSWindow::orderFront>(sel::orderFront)
      .method<&NSWindow::orderOut>(sel::orderOut)
      .method<&NSWindow::close>(sel::close)
      .method<&NSWindow::update>(sel::update)
      .method<&NSWindow::performClose>(sel::performClose)
      .method<&NSWindow::sheetParent>(sel::sheetParent)
      .method<&NSWindow::attachedSheet>(sel::attachedSheet)
      .method<&NSWindow::isSheet>(sel::isSheet);
}
