#include "platform/appkit/NSView.h"

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/layout/ViewLayout.h"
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

// Layout: the constraints a view holds, and the passes that solve them.

id NSView::constraints() const {
  return appkit::arrayOf(constraints_);
}

void NSView::addConstraint(NSLayoutConstraint* constraint) {
  if (!constraint) return;
  if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
    constraints_.push_back(rt::Ref<NSLayoutConstraint>(constraint));
  needsLayout_ = YES;
}

void NSView::addConstraints(id constraints) {
  for (id constraint : appkit::elementsOf(constraints))
    sel::addConstraint(this, rt::cast<NSLayoutConstraint>(constraint));
}

void NSView::removeConstraint(NSLayoutConstraint* constraint) {
  auto at = std::find(constraints_.begin(), constraints_.end(), constraint);
  if (at == constraints_.end()) return;
  constraints_.erase(at);
  needsLayout_ = YES;
}

void NSView::removeConstraints(id constraints) {
  // A copy, since the array may be this view's own list.
  for (id constraint : appkit::elementsOf(constraints))
    sel::removeConstraint(this, rt::cast<NSLayoutConstraint>(constraint));
}

void NSView::setTranslatesAutoresizingMaskIntoConstraints(BOOL translates) {
  translatesFrame_ = translates;
  needsLayout_ = YES;
}

namespace {

bool validOrientation(NSInteger orientation, const char* selector) {
  if (orientation == NSLayoutConstraintOrientationHorizontal ||
      orientation == NSLayoutConstraintOrientationVertical)
    return true;
  rt::reportFault(std::string("-[NSView ") + selector + "]: no orientation " +
                  std::to_string(orientation));
  return false;
}

}  // namespace

NSLayoutPriority NSView::contentHuggingPriorityForOrientation(NSInteger orientation) const {
  return validOrientation(orientation, "contentHuggingPriorityForOrientation:")
             ? hugging_[orientation]
             : 0;
}

void NSView::setContentHuggingPriority(NSLayoutPriority priority, NSInteger orientation) {
  if (!validOrientation(orientation, "setContentHuggingPriority:forOrientation:")) return;
  hugging_[orientation] = priority;
  needsLayout_ = YES;
}

NSLayoutPriority NSView::contentCompressionResistancePriorityForOrientation(
    NSInteger orientation) const {
  return validOrientation(orientation, "contentCompressionResistancePriorityForOrientation:")
             ? compression_[orientation]
             : 0;
}

void NSView::setContentCompressionResistancePriority(NSLayoutPriority priority,
                                                     NSInteger orientation) {
  if (!validOrientation(orientation, "setContentCompressionResistancePriority:forOrientation:"))
    return;
  compression_[orientation] = priority;
  needsLayout_ = YES;
}

NSSize NSView::fittingSize() {
  return appkit::layout::fittingSize(this);
}

void NSView::layoutSubtreeIfNeeded() {
  appkit::layout::layOut(this);
}

// The layout methods are a category so that the class's own list above stays as it is.
DEFERRO_CATEGORY(NSView, Layout) {
  c.method<&NSView::constraints>(sel::constraints)
      .method<&NSView::addConstraint>(sel::addConstraint)
      .method<&NSView::addConstraints>(sel::addConstraints)
      .method<&NSView::removeConstraint>(sel::removeConstraint)
      .method<&NSView::removeConstraints>(sel::removeConstraints)
      .method<&NSView::translatesAutoresizingMaskIntoConstraints>(
          sel::translatesAutoresizingMaskIntoConstraints)
      .method<&NSView::setTranslatesAutoresizingMaskIntoConstraints>(
          sel::setTranslatesAutoresizingMaskIntoConstraints)
      .method<&NSView::intrinsicContentSize>(sel::intrinsicContentSize)
      .method<&NSView::invalidateIntrinsicContentSize>(sel::invalidateIntrinsicContentSize)
      .method<&NSView::contentHuggingPriorityForOrientation>(
          sel::contentHuggingPriorityForOrientation)
      .method<&NSView::setContentHuggingPriority>(sel::setContentHuggingPriority_forOrientation)
      .method<&NSView::contentCompressionResistancePriorityForOrientation>(
          sel::contentCompressionResistancePriorityForOrientation)
      .method<&NSView::setContentCompressionResistancePriority>(
          sel::setContentCompressionResistancePriority_forOrientation)
      .method<&NSView::fittingSize>(sel::fittingSize)
      .method<&NSView::needsLayout>(sel::needsLayout)
      .method<&NSView::setNeedsLayout>(sel::setNeedsLayout)
      .method<&NSView::layout>(sel::layout)
      .method<&NSView::layoutSubtreeIfNeeded>(sel::layoutSubtreeIfNeeded);
}
