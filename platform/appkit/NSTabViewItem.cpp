#include "platform/appkit/NSTabViewItem.h"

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
  rt::Ref<NSView> old = view_;
  view_ = view;
  if (tabView_) tabView_->itemViewChanged(this, old.get());
}

DEFERRO_IMPLEMENT(NSTabViewItem, NSObject) {
  c.method<&NSTabViewItem::initWithIdentifier>("initWithIdentifier:")
      .method<&NSTabViewItem::identifier>("identifier")
      .method<&NSTabViewItem::setIdentifier>("setIdentifier:")
      .method<&NSTabViewItem::label>("label")
      .method<&NSTabViewItem::setLabel>("setLabel:")
      .method<&NSTabViewItem::toolTip>("toolTip")
      .method<&NSTabViewItem::setToolTip>("setToolTip:")
      .method<&NSTabViewItem::view>("view")
      .method<&NSTabViewItem::setView>("setView:")
      .method<&NSTabViewItem::tabView>("tabView")
      .method<&NSTabViewItem::setTabView>("_setTabView:");
}
