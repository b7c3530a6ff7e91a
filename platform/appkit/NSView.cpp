#include "platform/appkit/NSView.h"

#include <algorithm>

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSString.h"

NSView::~NSView() {
  for (const auto& view : subviews_) {
    view->superview_ = nullptr;
    view->setNextResponder(nullptr);
    rt::msg<void>(view.get(), "_setWindow:"_sel, nil);
  }
}

id NSView::init() {
  return rt::msg<id>(this, "initWithFrame:"_sel, NSRect{});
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
  for (NSView* ancestor = this; ancestor; ancestor = ancestor->superview_)
    if (ancestor == view) {
      rt::reportFault(
          "-[NSView addSubview:]: a view cannot become a subview of itself or of "
          "one of its own subviews");
      return;
    }
  rt::Ref<NSView> keep(view);
  if (view->superview_) view->superview_->detach(view);
  subviews_.push_back(keep);
  view->superview_ = this;
  view->setNextResponder(this);
  rt::msg<void>(view, "_setWindow:"_sel, window_);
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
  std::rotate(subviews_.begin() + index, subviews_.end() - 1, subviews_.end());
}

void NSView::removeFromSuperview() {
  if (superview_) superview_->detach(this);
}

void NSView::detach(NSView* view) {
  auto at = std::find(subviews_.begin(), subviews_.end(), view);
  if (at == subviews_.end()) return;
  rt::Ref<NSView> keep(view);
  subviews_.erase(at);
  view->superview_ = nullptr;
  view->setNextResponder(nullptr);
  rt::msg<void>(view, "_setWindow:"_sel, nil);
}

void NSView::setWindow(id window) {
  if (window_ != window) {
    window_ = window;
    rt::msg<void>(this, "viewDidMoveToWindow"_sel);
  }
  for (const auto& view : subviews_) rt::msg<void>(view.get(), "_setWindow:"_sel, window);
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
  if (rt::msg<NSInteger>(this, "tag"_sel) == tag) return this;
  for (const auto& view : subviews_)
    if (NSView* found = view->viewWithTag(tag)) return found;
  return nullptr;
}

DEFERRO_IMPLEMENT(NSView, NSResponder) {
  c.method<&NSView::init>("init")
      .method<&NSView::initWithFrame>("initWithFrame:")
      .method<&NSView::frame>("frame")
      .method<&NSView::setFrame>("setFrame:")
      .method<&NSView::bounds>("bounds")
      .method<&NSView::subviews>("subviews")
      .method<&NSView::addSubview>("addSubview:")
      .method<&NSView::removeFromSuperview>("removeFromSuperview")
      .method<&NSView::superview>("superview")
      .method<&NSView::window>("window")
      .method<&NSView::setWindow>("_setWindow:")
      .method<&NSView::viewDidMoveToWindow>("viewDidMoveToWindow")
      .method<&NSView::toolTip>("toolTip")
      .method<&NSView::setToolTip>("setToolTip:")
      .method<&NSView::autoresizingMask>("autoresizingMask")
      .method<&NSView::setAutoresizingMask>("setAutoresizingMask:")
      .method<&NSView::isFlipped>("isFlipped")
      .method<&NSView::needsDisplay>("needsDisplay")
      .method<&NSView::setNeedsDisplay>("setNeedsDisplay:")
      .method<&NSView::display>("display")
      .method<&NSView::isHidden>("isHidden")
      .method<&NSView::setHidden>("setHidden:")
      .method<&NSView::tag>("tag")
      .method<&NSView::setTag>("setTag:")
      .method<&NSView::identifier>("identifier")
      .method<&NSView::setIdentifier>("setIdentifier:")
      .method<&NSView::viewWithTag>("viewWithTag:")
      .method<&NSView::replaceSubview>("replaceSubview:with:");
}
