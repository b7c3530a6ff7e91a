/*
 * Keeps the tree of views and draws it through cairo. A view retains its subviews, while the
 * superview and window pointers leading back up are not retained, so adding and detaching change
 * them together with the next responder. A change of window runs down the tree as _setWindow
 * messages. Drawing starts in display, which picks a context and lets drawTree recurse through the
 * views. lockFocus and unlockFocus bracket drawing outside that pass and must be paired on one
 * thread.
 */
#include "platform/appkit/NSView.h"

#include <cairo.h>

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ImageSurface.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// A subview that someone else retains outlives this view, so its pointers back up are cleared
// here; they would dangle otherwise.
NSView::~NSView() {
  for (const auto& view : subviews_) {
    view->superview_ = nullptr;
    view->setNextResponder(nullptr);
    sel::_setWindow(view.get(), nil);
  }
}

id NSView::init() {
  return sel::initWithFrame(this, NSRect{});
}

id NSView::initWithFrame(NSRect frame) {
  frame_ = frame;
  return this;
}

id NSView::subviews() const {
  return appkit::arrayOf(subviews_);
}

void NSView::addSubview(NSView* view) {
  if (!view) return;
  // Walks up from this view to the root. With B inside A, adding A to B meets A on the second step
  // and is refused: such a cycle would make setWindow and drawTree recurse without end.
  for (NSView* ancestor = this; ancestor; ancestor = ancestor->superview_)
    if (ancestor == view) {
      rt::reportFault(
          "-[NSView addSubview:]: a view cannot become a subview of itself or of "
          "one of its own subviews");
      return;
    }
  // The old superview may hold the last reference, which detach drops; this one bridges the gap
  // until subviews_ holds the view. A view that is already a subview here moves to the end.
  rt::Ref<NSView> keep(view);
  if (view->superview_) view->superview_->detach(view);
  subviews_.push_back(keep);
  view->superview_ = this;
  view->setNextResponder(this);
  // Sent last, so that viewDidMoveToWindow finds the new superview in place. A move within one
  // window sends that message twice, for nil and then for the window, because detach clears the
  // window first.
  sel::_setWindow(view, window_);
}

void NSView::replaceSubview(NSView* old, NSView* view) {
  if (old == view) return;
  auto at = std::find(subviews_.begin(), subviews_.end(), old);
  if (!old || at == subviews_.end()) {
    addSubview(view);
    return;
  }
  rt::Ref<NSView> keepOld(old);
  std::size_t index = at - subviews_.begin();
  detach(old);
  if (!view) return;
  addSubview(view);
  // addSubview appended the view, so it is turned back into the old one's place: replacing b by a
  // new x in [a, b, c] gives [a, c], then [a, c, x], and rotating from index 1 ends at [a, x, c].
  std::rotate(subviews_.begin() + index, subviews_.end() - 1, subviews_.end());
}

void NSView::removeFromSuperview() {
  if (superview_) superview_->detach(this);
}

void NSView::detach(NSView* view) {
  auto at = std::find(subviews_.begin(), subviews_.end(), view);
  if (at == subviews_.end()) return;
  // Erasing may drop the last reference, and the view is still used below.
  rt::Ref<NSView> keep(view);
  subviews_.erase(at);
  view->superview_ = nullptr;
  view->setNextResponder(nullptr);
  sel::_setWindow(view, nil);
}

void NSView::setWindow(id window) {
  if (window_ != window) {
    window_ = window;
    sel::viewDidMoveToWindow(this);
  }
  // Runs even when this view's own window did not change; each subview compares for itself and
  // sends nothing if it already has that window.
  for (const auto& view : subviews_) sel::_setWindow(view.get(), window);
}

void NSView::setHidden(BOOL hidden) {
  appkit::announcedChange(this, "hidden"_ns, [&] { hidden_ = hidden; });
}

void NSView::setToolTip(id toolTip) {
  toolTip_ = appkit::copied(toolTip);
}
void NSView::setIdentifier(id identifier) {
  identifier_ = appkit::copied(identifier);
}

NSView* NSView::viewWithTag(NSInteger tag) {
  // A view that was given no tag answers -1, so a search for -1 finds the first untagged view,
  // which may be this one.
  if (sel::tag(this) == tag) return this;
  for (const auto& view : subviews_)
    if (NSView* found = view->viewWithTag(tag)) return found;
  return nullptr;
}

// Drawing

namespace {

bool treeNeedsDisplay(NSView* view) {
  if (sel::needsDisplay(view)) return true;
  for (const auto& subview : view->subviewList())
    if (treeNeedsDisplay(subview.get())) return true;
  return false;
}

// What lockFocus made current, so that unlockFocus can put the one before it back.
struct Focus {
  NSView* view;
  appkit::ImageSurface surface;
  rt::Ref<NSGraphicsContext> context;
  // Null when no context was current before.
  rt::Ref<NSGraphicsContext> previous;
};
thread_local std::vector<Focus> focusStack;

}  // namespace

// Expects the context's origin at this view's bottom left. Two states are saved: the outer one
// holds the clip and flip that also apply to the subviews, the inner one keeps what drawRect:
// changes away from them.
void NSView::drawTree(NSGraphicsContext* context) {
  if (sel::isHidden(this)) return;
  cairo_t* cairo = context->cairo();
  NSRect bounds = sel::bounds(this);
  BOOL flipped = sel::isFlipped(this);
  std::size_t depth = context->savedStateCount();
  context->saveGraphicsState();
  cairo_rectangle(cairo, 0, 0, bounds.size.width, bounds.size.height);
  cairo_clip(cairo);
  // Mirrors the y axis within the bounds, y becoming height - y: in a view 100 high, a point at y
  // = 10 lands 90 above the bottom.
  if (flipped) {
    cairo_translate(cairo, 0, bounds.size.height);
    cairo_scale(cairo, 1, -1);
  }
  context->setFlipped(flipped);
  {
    appkit::CurrentContext current(context);
    context->saveGraphicsState();
    sel::drawRect(this, bounds);
    // A drawRect: that saved more than it restored must not move its subviews.
    while (context->savedStateCount() > depth + 1) context->restoreGraphicsState();
  }
  // Cleared after drawRect:, so a request the view makes on itself while drawing does not outlast
  // this pass. A hidden view has returned earlier and keeps its request.
  needsDisplay_ = NO;
  std::vector<rt::Ref<NSView>> subviews = subviews_;  // drawing may change the tree
  for (const auto& view : subviews) {
    NSRect frame = sel::frame(view.get());
    context->saveGraphicsState();
    cairo_translate(cairo, frame.origin.x, frame.origin.y);
    // A frame in flipped coordinates has its top at its origin; the subview's own coordinates
    // start at its bottom left again.
    if (flipped) {
      // With this view 100 high and a frame at y = 10 of height 20, the subview's bottom goes to
      // 30 and its top to 10 in flipped coordinates, which is 70 and 90 above this view's bottom.
      cairo_translate(cairo, 0, frame.size.height);
      cairo_scale(cairo, 1, -1);
    }
    view->drawTree(context);
    context->restoreGraphicsState();
  }
  while (context->savedStateCount() > depth) context->restoreGraphicsState();
}

void NSView::display() {
  if (NSGraphicsContext* context = NSGraphicsContext::current()) {
    drawTree(context);
    return;
  }
  // Without a current context the tree draws on a temporary surface dropped on return; drawRect:
  // still runs and the requests are still cleared.
  appkit::ImageSurface surface(sel::bounds(this).size, 1);
  drawTree(NSGraphicsContext::make(surface).get());
}

void NSView::displayIfNeeded() {
  if (treeNeedsDisplay(this)) sel::display(this);
}

void NSView::lockFocus() {
  appkit::ImageSurface surface(sel::bounds(this).size, 1);
  rt::Ref<NSGraphicsContext> context = NSGraphicsContext::make(surface);
  BOOL flipped = sel::isFlipped(this);
  if (flipped) {
    cairo_translate(context->cairo(), 0, sel::bounds(this).size.height);
    cairo_scale(context->cairo(), 1, -1);
  }
  context->setFlipped(flipped);
  // The current context must be read here, before setCurrent replaces it.
  focusStack.push_back({this, std::move(surface), context, NSGraphicsContext::current()});
  NSGraphicsContext::setCurrent(context.get());
}

void NSView::unlockFocus() {
  if (focusStack.empty() || focusStack.back().view != this) {
    rt::reportFault("-[NSView unlockFocus]: the view does not have the focus");
    return;
  }
  // Put back before the pop, since the popped entry may hold the last reference to it.
  NSGraphicsContext::setCurrent(focusStack.back().previous.get());
  focusStack.pop_back();
}

DEFERRO_IMPLEMENT(NSView, NSResponder) {
  c.method<&NSView::init>(sel::init)
      .method<&NSView::initWithFrame>(sel::initWithFrame)
      .method<&NSView::frame>(sel::frame)
      .method<&NSView::setFrame>(sel::setFrame)
      .method<&NSView::bounds>(sel::bounds)
      .method<&NSView::subviews>(sel::subviews)
      .method<&NSView::addSubview>(sel::addSubview)
      .method<&NSView::removeFromSuperview>(sel::removeFromSuperview)
      .method<&NSView::superview>(sel::superview)
      .method<&NSView::window>(sel::window)
      .method<&NSView::setWindow>(sel::_setWindow)
      .method<&NSView::viewDidMoveToWindow>(sel::viewDidMoveToWindow)
      .method<&NSView::toolTip>(sel::toolTip)
      .method<&NSView::setToolTip>(sel::setToolTip)
      .method<&NSView::autoresizingMask>(sel::autoresizingMask)
      .method<&NSView::setAutoresizingMask>(sel::setAutoresizingMask)
      .method<&NSView::isFlipped>(sel::isFlipped)
      .method<&NSView::needsDisplay>(sel::needsDisplay)
      .method<&NSView::setNeedsDisplay>(sel::setNeedsDisplay)
      .method<&NSView::display>(sel::display)
      .method<&NSView::isOpaque>(sel::isOpaque)
      .method<&NSView::drawRect>(sel::drawRect)
      .method<&NSView::setNeedsDisplayInRect>(sel::setNeedsDisplayInRect)
      .method<&NSView::displayIfNeeded>(sel::displayIfNeeded)
      .method<&NSView::lockFocus>(sel::lockFocus)
      .method<&NSView::unlockFocus>(sel::unlockFocus)
      .method<&NSView::isHidden>(sel::isHidden)
      .method<&NSView::setHidden>(sel::setHidden)
      .method<&NSView::tag>(sel::tag)
      .method<&NSView::setTag>(sel::setTag)
      .method<&NSView::identifier>(sel::identifier)
      .method<&NSView::setIdentifier>(sel::setIdentifier)
      .method<&NSView::viewWithTag>(sel::viewWithTag)
      .method<&NSView::replaceSubview>(sel::replaceSubview_with);
}
