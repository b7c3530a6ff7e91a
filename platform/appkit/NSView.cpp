#include "platform/appkit/NSView.h"

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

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
  sel::_setWindow(view, nil);
}

void NSView::setWindow(id window) {
  if (window_ != window) {
    window_ = window;
    sel::viewDidMoveToWindow(this);
  }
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
  if (sel::tag(this) == tag) return this;
  for (const auto& view : subviews_)
    if (NSView* found = view->viewWithTag(tag)) return found;
  return nullptr;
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
      .method<&NSView::isHidden>(sel::isHidden)
      .method<&NSView::setHidden>(sel::setHidden)
      .method<&NSView::tag>(sel::tag)
      .method<&NSView::setTag>(sel::setTag)
      .method<&NSView::identifier>(sel::identifier)
      .method<&NSView::setIdentifier>(sel::setIdentifier)
      .method<&NSView::viewWithTag>(sel::viewWithTag)
      .method<&NSView::replaceSubview>(sel::replaceSubview_with);
}
