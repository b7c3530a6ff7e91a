// A view with tabs, showing the view of the chosen tab as its subview.
#pragma once

#include <vector>

#include "platform/appkit/NSTabViewItem.h"
#include "platform/runtime/Messaging.h"

enum NSTabViewType : NSUInteger {
  NSTopTabsBezelBorder = 0,
  NSLeftTabsBezelBorder = 1,
  NSBottomTabsBezelBorder = 2,
  NSRightTabsBezelBorder = 3,
  NSNoTabsBezelBorder = 4,
  NSNoTabsLineBorder = 5,
  NSNoTabsNoBorder = 6,
};

struct NSTabView : NSView {
  DEFERRO_OBJECT(NSTabView, NSView);
  ~NSTabView() override;

  id tabViewItems() const;
  NSInteger numberOfTabViewItems() const { return static_cast<NSInteger>(items_.size()); }
  // The first tab added becomes the chosen one.
  void addTabViewItem(NSTabViewItem* item);
  void insertTabViewItemAtIndex(NSTabViewItem* item, NSInteger index);
  void removeTabViewItem(NSTabViewItem* item);
  id tabViewItemAtIndex(NSInteger index) const;
  NSInteger indexOfTabViewItem(NSTabViewItem* item) const;
  NSInteger indexOfTabViewItemWithIdentifier(id identifier) const;

  id selectedTabViewItem() const;
  void selectTabViewItem(NSTabViewItem* item);
  void selectTabViewItemAtIndex(NSInteger index);
  void selectTabViewItemWithIdentifier(id identifier);
  NSTabViewType tabViewType() const { return tabViewType_; }
  void setTabViewType(NSTabViewType type) { tabViewType_ = type; }
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }

  // A person clicks the tab at `index`; the delegate may refuse (tabView:shouldSelectTabViewItem:)
  // and hears of the change (tabView:didSelectTabViewItem:). NO when nothing changed hands.
  BOOL userSelectTabViewItemAtIndex(NSInteger index);

  // The part inside the border where the chosen tab's view is shown, and the tabs' row across
  // the top (empty for the kinds without tabs).
  NSRect contentRect();
  NSRect tabsRect();
  // The tabs in a row at the top centre, the chosen one in the selection colour, over a light
  // rounded border around the content; the chosen item's view is a subview and draws itself.
  void drawRect(NSRect dirty);

  // Called by an item whose view changed.
  void itemViewChanged(NSTabViewItem* item, NSView* old);

 private:
  void showItem(NSTabViewItem* item);

  std::vector<rt::Ref<NSTabViewItem>> items_;
  NSTabViewItem* selected_ = nullptr;
  NSTabViewType tabViewType_ = NSTopTabsBezelBorder;
  id delegate_ = nullptr;  // not retained
};

struct NSTabViewItem;

namespace sel {
inline constexpr rt::Selector<"_userSelectTabViewItemAtIndex:", BOOL(NSInteger)>
    _userSelectTabViewItemAtIndex;
inline constexpr rt::Selector<"addTabViewItem:", void(NSTabViewItem*)> addTabViewItem;
inline constexpr rt::Selector<"indexOfTabViewItem:", NSInteger(NSTabViewItem*)> indexOfTabViewItem;
inline constexpr rt::Selector<"indexOfTabViewItemWithIdentifier:", NSInteger(id)>
    indexOfTabViewItemWithIdentifier;
inline constexpr rt::Selector<"insertTabViewItem:atIndex:", void(NSTabViewItem*, NSInteger)>
    insertTabViewItem_atIndex;
inline constexpr rt::Selector<"numberOfTabViewItems", NSInteger()> numberOfTabViewItems;
inline constexpr rt::Selector<"removeTabViewItem:", void(NSTabViewItem*)> removeTabViewItem;
inline constexpr rt::Selector<"selectedTabViewItem", id()> selectedTabViewItem;
inline constexpr rt::Selector<"selectTabViewItem:", void(NSTabViewItem*)> selectTabViewItem;
inline constexpr rt::Selector<"selectTabViewItemAtIndex:", void(NSInteger)>
    selectTabViewItemAtIndex;
inline constexpr rt::Selector<"selectTabViewItemWithIdentifier:", void(id)>
    selectTabViewItemWithIdentifier;
inline constexpr rt::Selector<"setTabViewType:", void(NSTabViewType)> setTabViewType;
inline constexpr rt::Selector<"tabView:didSelectTabViewItem:", void(NSTabView*, NSTabViewItem*)>
    tabView_didSelectTabViewItem;
inline constexpr rt::Selector<"tabView:shouldSelectTabViewItem:", BOOL(NSTabView*, NSTabViewItem*)>
    tabView_shouldSelectTabViewItem;
inline constexpr rt::Selector<"tabViewItemAtIndex:", id(NSInteger)> tabViewItemAtIndex;
inline constexpr rt::Selector<"tabViewItems", id()> tabViewItems;
inline constexpr rt::Selector<"tabViewType", NSTabViewType()> tabViewType;
}  // namespace sel
