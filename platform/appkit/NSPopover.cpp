/*
 * Shows and closes popovers and works out where they sit in their window. Showing records the
 * anchor view, rectangle and edge, lays out the content and adds the popover to a shared list;
 * closing takes it off again. That list keeps shown popovers alive and is what the look-ups by
 * window or view and the closing on clicks walk through. Each change is announced before and after
 * it happens, to the delegate and then to the notification centre. Clicks go through performClose,
 * which lets the delegate refuse, whereas close does not ask.
 */
#include "platform/appkit/NSPopover.h"

#include <algorithm>
#include <string>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSViewController.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

NSString* const NSPopoverWillShowNotification =
    NSString::makeImmortal("NSPopoverWillShowNotification");
NSString* const NSPopoverDidShowNotification =
    NSString::makeImmortal("NSPopoverDidShowNotification");
NSString* const NSPopoverWillCloseNotification =
    NSString::makeImmortal("NSPopoverWillCloseNotification");
NSString* const NSPopoverDidCloseNotification =
    NSString::makeImmortal("NSPopoverDidCloseNotification");
NSString* const NSPopoverCloseReasonKey = NSString::makeImmortal("NSPopoverCloseReasonKey");
NSString* const NSPopoverCloseReasonStandard =
    NSString::makeImmortal("NSPopoverCloseReasonStandard");
NSString* const NSPopoverCloseReasonDetachToWindow =
    NSString::makeImmortal("NSPopoverCloseReasonDetachToWindow");

namespace {

// How far the popover's body stands off the rectangle it points at: the length of its arrow.
constexpr CGFloat arrowLength = 13;

// Shown popovers are kept here, so that one nobody else holds stays shown, as on the platform.
// The main thread is the only one that shows and closes them.
std::vector<rt::Ref<NSPopover>>& shownList() {
  // Allocated and never deleted, so no destructor runs at exit to release popovers that are still
  // shown.
  static auto* list = new std::vector<rt::Ref<NSPopover>>;
  return *list;
}

NSView* rootOf(NSView* view) {
  while (view && view->superview()) view = view->superview();
  return view;
}

// Adds up the frame origins from the view to its topmost ancestor, leaving the size alone. A
// rectangle at (5, 5) in a view at (10, 20), whose parent is the root at (0, 0), comes out at (15,
// 25).
NSRect inWindow(NSView* view, NSRect rect) {
  for (NSView* at = view; at; at = at->superview()) {
    NSRect frame = sel::frame(at);
    rect.origin.x += frame.origin.x;
    rect.origin.y += frame.origin.y;
  }
  return rect;
}

}  // namespace

id NSPopover::init() {
  return this;
}

NSSize NSPopover::contentSize() const {
  // One positive side is enough to count as a given size, so 200 by 0 is returned as it stands.
  if (contentSize_.width > 0 || contentSize_.height > 0) return contentSize_;
  // Asking whether the view is loaded first keeps a mere question about size from loading it.
  if (contentViewController_ && sel::isViewLoaded(contentViewController_.get()))
    return sel::frame(sel::view(contentViewController_.get())).size;
  return NSZeroSize;
}

void NSPopover::setContentSize(NSSize size) {
  contentSize_ = size;
  // With no view loaded yet the size is only remembered; showing the popover applies it to the
  // content.
  if (!contentViewController_ || !sel::isViewLoaded(contentViewController_.get())) return;
  id view = sel::view(contentViewController_.get());
  NSRect frame = sel::frame(view);
  frame.size = size;
  sel::setFrame(view, frame);
}

NSView* NSPopover::contentView() const {
  if (!shown_ || !contentViewController_) return nullptr;
  return rt::dynamicCast<NSView>(sel::view(contentViewController_.get()));
}

void NSPopover::announce(id name, SEL delegateSelector, id userInfo) {
  auto notification = NSNotification::make(name, this, userInfo);
  // The delegate need not implement the method, so it is asked first. It gets the same
  // notification object as the observers, and gets it before them.
  if (appkit::answers(delegate_, delegateSelector))
    rt::msg<void>(delegate_, delegateSelector, static_cast<id>(notification.get()));
  NSNotificationCenter::defaultCenter()->postNotification(notification.get());
}

void NSPopover::showRelativeToRectOfViewPreferredEdge(NSRect rect, NSView* view, NSRectEdge edge) {
  std::string problem;
  if (!view || !sel::window(view))
    problem = "the positioning view must be in a window";
  else if (!contentViewController_)
    problem = "the popover has no content view controller";
  // The checks come before any field is changed, so a refused call leaves a popover that is
  // already shown at its old anchor.
  if (!problem.empty()) {
    rt::reportFault("-[NSPopover showRelativeToRect:ofView:preferredEdge:]: " + problem);
    return;
  }
  positioningView_ = view;
  positioningRect_ = rect;
  preferredEdge_ = edge;
  // A shown popover has its new anchor by now, and stopping here moves it without a second
  // announcement or a second entry in the list.
  if (shown_) return;

  // Handlers run during the announcements and may drop the last outside reference, so this one
  // keeps the object alive until the method ends.
  rt::Ref<NSPopover> keep(this);
  announce(NSPopoverWillShowNotification, sel::popoverWillShow.sel(), nil);
  auto* content = rt::dynamicCast<NSView>(sel::view(contentViewController_.get()));
  if (content) {
    // A given size wins; otherwise the content's required constraints say how big it is.
    if (contentSize_.width > 0 || contentSize_.height > 0) {
      NSRect frame = sel::frame(content);
      frame.size = contentSize_;
      sel::setFrame(content, frame);
    }
    sel::layoutSubtreeIfNeeded(content);
  }
  // The flag and the list are updated before the second announcement, so its handlers already find
  // the popover shown.
  shown_ = YES;
  shownList().push_back(keep);
  announce(NSPopoverDidShowNotification, sel::popoverDidShow.sel(), nil);
}

void NSPopover::performClose(id) {
  if (!shown_) return;
  if (appkit::answers(delegate_, sel::popoverShouldClose.sel()) &&
      !sel::popoverShouldClose(delegate_, this))
    return;
  close();
}

void NSPopover::close() {
  if (!shown_) return;
  // The shared list may hold the last reference, and erasing that entry would otherwise destroy
  // the object while this method is still using it.
  rt::Ref<NSPopover> keep(this);
  auto reason = NSDictionary::make({{NSPopoverCloseReasonKey, NSPopoverCloseReasonStandard}});
  announce(NSPopoverWillCloseNotification, sel::popoverWillClose.sel(), reason.get());
  shown_ = NO;
  std::erase(shownList(), keep);
  // Lets go of the anchor view before the last announcement, so handlers of the did-close
  // notification get null from window(), while those of will-close still get the window.
  positioningView_ = nullptr;
  announce(NSPopoverDidCloseNotification, sel::popoverDidClose.sel(), reason.get());
}

NSWindow* NSPopover::window() const {
  return positioningView_ ? rt::dynamicCast<NSWindow>(sel::window(positioningView_.get()))
                          : nullptr;
}

NSRect NSPopover::positioningRectInWindow() const {
  return positioningView_ ? inWindow(positioningView_.get(), positioningRect_) : NSZeroRect;
}

NSRect NSPopover::frameInWindow() const {
  NSRect anchor = positioningRectInWindow();
  NSSize size = contentSize();
  // Starts centred on the anchor in both directions; the switch then replaces one coordinate. For
  // an anchor at (100, 100) of 40 by 20, a size of 200 by 80 and NSMaxXEdge, the centred origin is
  // (20, 70), and x becomes 140 + 13 = 153.
  NSRect frame{{NSMidX(anchor) - size.width / 2, NSMidY(anchor) - size.height / 2}, size};
  switch (preferredEdge_) {
    case NSMinXEdge:
      frame.origin.x = NSMinX(anchor) - arrowLength - size.width;
      break;
    case NSMaxXEdge:
      frame.origin.x = NSMaxX(anchor) + arrowLength;
      break;
    case NSMinYEdge:
      frame.origin.y = NSMinY(anchor) - arrowLength - size.height;
      break;
    case NSMaxYEdge:
      frame.origin.y = NSMaxY(anchor) + arrowLength;
      break;
  }
  return frame;
}

// The pointers are not retained, so a caller that closes popovers while walking the result needs
// references of its own.
std::vector<NSPopover*> NSPopover::shown() {
  std::vector<NSPopover*> popovers;
  for (const auto& popover : shownList()) popovers.push_back(popover.get());
  return popovers;
}

std::vector<NSPopover*> NSPopover::shownIn(NSWindow* window) {
  std::vector<NSPopover*> popovers;
  // A shown popover whose anchor view has left its window has a null window() too, and would match
  // a null argument without this check.
  if (!window) return popovers;
  for (const auto& popover : shownList())
    if (popover->window() == window) popovers.push_back(popover.get());
  return popovers;
}

// Climbs from the view to its root and compares that with the content views, so a view at any
// depth is found as long as the content view itself has no superview.
NSPopover* NSPopover::containing(NSView* view) {
  NSView* root = rootOf(view);
  if (!root) return nullptr;
  for (const auto& popover : shownList())
    if (popover->contentView() == root) return popover.get();
  return nullptr;
}

void NSPopover::closeForClick(NSWindow* window, NSPopover* inside) {
  // Closing erases from the shared list, which must not happen while it is being walked, so the
  // popovers are gathered first. The references keep them alive meanwhile, and one that a handler
  // has already closed is passed over by performClose. With a null window only transient popovers
  // are gathered.
  std::vector<rt::Ref<NSPopover>> closing;
  for (const auto& popover : shownList()) {
    if (popover.get() == inside) continue;
    if (popover->behavior_ == NSPopoverBehaviorTransient ||
        (popover->behavior_ == NSPopoverBehaviorSemitransient && window &&
         popover->window() == window))
      closing.push_back(popover);
  }
  for (const auto& popover : closing) popover->performClose(nil);
}

void NSPopover::closeForActionOn(NSView* view) {
  if (!view) return;
  NSPopover* holder = containing(view);
  // A control inside a popover acts in the window the popover points into.
  closeForClick(holder ? holder->window() : rt::dynamicCast<NSWindow>(sel::window(view)), holder);
}

// Makes the listed methods reachable by selector. The window geometry and the static look-ups are
// not among them and are called directly from C++.
DEFERRO_IMPLEMENT(NSPopover, NSResponder) {
  c.method<&NSPopover::init>(sel::init)
      .method<&NSPopover::behavior>(sel::behavior)
      .method<&NSPopover::setBehavior>(sel::setBehavior)
      .method<&NSPopover::delegate>(sel::delegate)
      .method<&NSPopover::setDelegate>(sel::setDelegate)
      .method<&NSPopover::animates>(sel::animates)
      .method<&NSPopover::setAnimates>(sel::setAnimates)
      .method<&NSPopover::contentViewController>(sel::contentViewController)
      .method<&NSPopover::setContentViewController>(sel::setContentViewController)
      .method<&NSPopover::contentSize>(sel::contentSize)
      .method<&NSPopover::setContentSize>(sel::setContentSize)
      .method<&NSPopover::isShown>(sel::isShown)
      .method<&NSPopover::positioningRect>(sel::positioningRect)
      .method<&NSPopover::showRelativeToRectOfViewPreferredEdge>(
          sel::showRelativeToRect_ofView_preferredEdge)
      .method<&NSPopover::performClose>(sel::performClose)
      .method<&NSPopover::close>(sel::close);
}
