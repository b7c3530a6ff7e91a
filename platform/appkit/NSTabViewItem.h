// One tab of a tab view: the label on the tab and the view it shows when chosen.
#pragma once

#include "platform/appkit/NSView.h"
#include "platform/runtime/Messaging.h"

struct NSTabView;

struct NSTabViewItem : NSObject {
  DEFERRO_OBJECT(NSTabViewItem, NSObject);

  id initWithIdentifier(id identifier);

  id identifier() const { return identifier_.get(); }
  void setIdentifier(id identifier) { identifier_ = identifier; }
  id label() const { return label_.get(); }
  void setLabel(id label);
  id toolTip() const { return toolTip_.get(); }
  void setToolTip(id toolTip);
  NSView* view() const { return view_.get(); }
  // When the tab is the chosen one, the new view takes the old one's place in the tab view.
  void setView(NSView* view);
  NSTabView* tabView() const { return tabView_; }
  void setTabView(NSTabView* tabView) { tabView_ = tabView; }

 private:
  rt::Ref<NSObject> identifier_;
  rt::Ref<NSObject> label_;
  rt::Ref<NSObject> toolTip_;
  rt::Ref<NSView> view_;
  NSTabView* tabView_ = nullptr;  // not retained: the tab view owns its items
};

struct NSTabView;

namespace sel {
inline constexpr rt::Selector<"_setTabView:", void(NSTabView*)> _setTabView;
inline constexpr rt::Selector<"tabView", NSTabView*()> tabView;
}  // namespace sel
