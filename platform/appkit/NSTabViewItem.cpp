/*
 * Holds what one tab shows and tells the owning tab view when its view is replaced. The tab view
 * sets the back pointer on insertion and clears it on removal, so an item outside a tab view just
 * stores its new view.
 */
#include "platform/appkit/NSTabViewItem.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSTabView.h"

id NSTabViewItem::initWithIdentifier(id identifier) {
  identifier_ = identifier;
  return this;
}

void NSTabViewItem::setLabel(id label) {
  label_ = appkit::copied(label);
}
void NSTabViewItem::setToolTip(id toolTip) {
  toolTip_ = appkit::copied(toolTip);
}

void NSTabViewItem::setView(NSView* view) {
  // Keeps the old view alive until the tab view has swapped it out, as view_ may have held the
  // last reference.
  rt::Ref<NSView> old = view_;
  view_ = view;
  // Called after view_ is updated, because itemViewChanged reads the new view from the item.
  if (tabView_) tabView_->itemViewChanged(this, old.get());
}

DEFERRO_IMPLEMENT(NSTabViewItem, NSObject) {
  c.method<&NSTabViewItem::initWithIdentifier>(sel::initWithIdentifier)
      .method<&NSTabViewItem::identifier>(sel::identifier)
      .method<&NSTabViewItem::setIdentifier>(sel::setIdentifier)
      .method<&NSTabViewItem::label>(sel::label)
      .method<&NSTabViewItem::setLabel>(sel::setLabel)
      .method<&NSTabViewItem::toolTip>(sel::toolTip)
      .method<&NSTabViewItem::setToolTip>(sel::setToolTip)
      .method<&NSTabViewItem::view>(sel::view)
      .method<&NSTabViewItem::setView>(sel::setView)
      .method<&NSTabViewItem::tabView>(sel::tabView)
      .method<&NSTabViewItem::setTabView>(sel::_setTabView);
}
