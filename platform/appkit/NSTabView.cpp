/*
 * Keeps an ordered list of tabs and shows the chosen one's view as a subview. Selection ends in
 * showItem, which swaps the subviews, records the choice and sizes the new view to the content
 * area. Each item points back at the tab view, which is how a changed view reaches
 * itemViewChanged. Only the click path consults the delegate; selecting from code does not.
 */
#include "platform/appkit/NSTabView.h"

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSTabViewItem.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// Items are reference counted and may outlive the tab view, so their unretained pointers back to
// it are cleared here.
NSTabView::~NSTabView() {
  for (const auto& item : items_) item->setTabView(nullptr);
}

id NSTabView::tabViewItems() const {
  return appkit::arrayOf(items_);
}

void NSTabView::addTabViewItem(NSTabViewItem* item) {
  insertTabViewItemAtIndex(item, numberOfTabViewItems());
}

void NSTabView::insertTabViewItemAtIndex(NSTabViewItem* item, NSInteger index) {
  // An item already in the list is left where it is, so inserting it again does not move it.
  if (!item || indexOfTabViewItem(item) >= 0) return;
  // With three tabs, an index of 10 becomes 3, the end, and -1 becomes 0.
  index = std::clamp<NSInteger>(index, 0, numberOfTabViewItems());
  items_.insert(items_.begin() + index, rt::Ref<NSTabViewItem>(item));
  sel::_setTabView(item, static_cast<id>(this));
  if (!selected_) showItem(item);
}

void NSTabView::removeTabViewItem(NSTabViewItem* item) {
  NSInteger index = indexOfTabViewItem(item);
  if (index < 0) return;
  // Erasing the entry may drop the last reference, yet the item is still used on the line after
  // it.
  rt::Ref<NSTabViewItem> keep(item);
  if (item == selected_) {
    replaceSubview(item->view(), nullptr);
    // Cleared so that the end of the method knows to choose a neighbour, and so that showItem does
    // not look for a view already taken out.
    selected_ = nullptr;
  }
  items_.erase(items_.begin() + index);
  item->setTabView(nullptr);
  // The index now names the tab that followed the removed one. Removing B from A, B, C shows C;
  // removing C gives min(2, 1) = 1 and shows B.
  if (!selected_ && !items_.empty())
    showItem(items_[std::min<NSInteger>(index, numberOfTabViewItems() - 1)]);
}

id NSTabView::tabViewItemAtIndex(NSInteger index) const {
  if (index < 0 || index >= numberOfTabViewItems()) {
    rt::reportFault("-[NSTabView tabViewItemAtIndex:]: index " + std::to_string(index) +
                    " beyond the count " + std::to_string(numberOfTabViewItems()));
    return nil;
  }
  return items_[index].get();
}

NSInteger NSTabView::indexOfTabViewItem(NSTabViewItem* item) const {
  auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : at - items_.begin();
}

NSInteger NSTabView::indexOfTabViewItemWithIdentifier(id identifier) const {
  // Identifiers are compared with isEqual, not by address, and the first match wins.
  for (NSInteger i = 0; i < numberOfTabViewItems(); ++i)
    if (sel::isEqual(items_[i]->identifier(), identifier)) return i;
  return -1;
}

id NSTabView::selectedTabViewItem() const {
  return selected_;
}

void NSTabView::selectTabViewItem(NSTabViewItem* item) {
  if (indexOfTabViewItem(item) >= 0) showItem(item);
}

void NSTabView::selectTabViewItemAtIndex(NSInteger index) {
  if (auto* item = rt::cast<NSTabViewItem>(tabViewItemAtIndex(index))) showItem(item);
}

void NSTabView::selectTabViewItemWithIdentifier(id identifier) {
  NSInteger index = indexOfTabViewItemWithIdentifier(identifier);
  if (index >= 0) showItem(items_[index]);
}

namespace {

constexpr CGFloat tabsHeight = 24;
constexpr CGFloat contentInset = 7;
constexpr CGFloat borderRadius = 5;

bool hasTabs(NSTabViewType type) {
  // Relies on the order of the enum: the four kinds with tabs are 0 to 3, and the kinds without
  // follow.
  return type <= NSRightTabsBezelBorder;
}

}  // namespace

void NSTabView::showItem(NSTabViewItem* item) {
  if (item == selected_) return;
  // Must come before selected_ changes, since the outgoing view is found through it. Either view
  // may be null, when nothing was chosen or an item has no view.
  replaceSubview(selected_ ? selected_->view() : nullptr, item->view());
  selected_ = item;
  // The chosen view fills the content area, as the platform sizes it.
  if (NSView* view = item->view()) sel::setFrame(view, contentRect());
}

// The item already holds its new view by now, so the old one has to be passed in. Items not on
// show need no work, as showItem reads their view later.
void NSTabView::itemViewChanged(NSTabViewItem* item, NSView* old) {
  if (item != selected_) return;
  replaceSubview(old, item->view());
  if (NSView* view = item->view()) sel::setFrame(view, contentRect());
}

NSRect NSTabView::tabsRect() {
  if (!hasTabs(tabViewType_)) return {};
  return appkit::rowFromTop(sel::bounds(this), 0, tabsHeight, sel::isFlipped(this));
}

NSRect NSTabView::contentRect() {
  NSRect bounds = sel::bounds(this);
  if (tabViewType_ == NSNoTabsNoBorder) return bounds;
  NSRect border = bounds;
  // The border starts halfway down the tabs' row, so the tabs straddle its top edge. Bounds of 200
  // by 100 give a border 88 high and, after the inset of 7, content of 186 by 74. In a flipped
  // view y grows downwards, so the origin must also move by 12, putting the content at y = 19;
  // otherwise it is at y = 7.
  if (hasTabs(tabViewType_))
    border.size.height = std::max<CGFloat>(0, bounds.size.height - tabsHeight / 2);
  if (sel::isFlipped(this) && hasTabs(tabViewType_)) border.origin.y += tabsHeight / 2;
  return NSInsetRect(border, contentInset, contentInset);
}

void NSTabView::drawRect(NSRect) {
  if (tabViewType_ == NSNoTabsNoBorder) return;
  // Undoes the inset of contentRect to get back to the border it was derived from.
  NSRect border = NSInsetRect(contentRect(), -contentInset, -contentInset);
  NSRect outline = NSInsetRect(border, 0.5, 0.5);
  appkit::fillRoundedRect(outline, borderRadius,
                          sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), 0, 0.05));
  appkit::strokeRoundedRect(outline, borderRadius,
                            sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), 0, 0.2));
  if (!hasTabs(tabViewType_) || items_.empty()) return;
  NSFont* font =
      sel::systemFontOfSize(NSFont::classObject(), sel::systemFontSize(NSFont::classObject()));
  std::vector<appkit::SegmentLook> tabs;
  CGFloat width = 0;
  for (const auto& item : items_) {
    appkit::SegmentLook tab;
    tab.label = rt::dynamicCast<NSString>(item->label());
    tab.selected = item.get() == selected_;
    tab.width = appkit::segmentFittingWidth(tab, font);
    width += tab.width;
    tabs.push_back(tab);
  }
  NSRect row = tabsRect();
  // The row is as wide as its tabs together, but no wider than the view.
  appkit::drawSegmentRow(
      appkit::centredRect(row, {std::min(width, row.size.width), row.size.height - 2}), tabs, font);
}

BOOL NSTabView::userSelectTabViewItemAtIndex(NSInteger index) {
  if (index < 0 || index >= numberOfTabViewItems()) return NO;
  NSTabViewItem* item = items_[index];
  if (item == selected_) return NO;
  // Both delegate methods are optional, so each is looked up before it is sent; without the first,
  // the click is allowed.
  if (delegate_ && rt::respondsTo(delegate_->isa, sel::tabView_shouldSelectTabViewItem.sel()) &&
      !sel::tabView_shouldSelectTabViewItem(delegate_, this, item))
    return NO;
  // Sent as a message, so an override of selectTabViewItem takes part. The delegate is told
  // afterwards, when the selection has been made.
  sel::selectTabViewItem(this, static_cast<id>(item));
  if (delegate_ && rt::respondsTo(delegate_->isa, sel::tabView_didSelectTabViewItem.sel()))
    sel::tabView_didSelectTabViewItem(delegate_, this, item);
  return YES;
}

DEFERRO_IMPLEMENT(NSTabView, NSView) {
  c.method<&NSTabView::drawRect>(sel::drawRect);
  c.method<&NSTabView::tabViewItems>(sel::tabViewItems)
      .method<&NSTabView::numberOfTabViewItems>(sel::numberOfTabViewItems)
      .method<&NSTabView::addTabViewItem>(sel::addTabViewItem)
      .method<&NSTabView::insertTabViewItemAtIndex>(sel::insertTabViewItem_atIndex)
      .method<&NSTabView::removeTabViewItem>(sel::removeTabViewItem)
      .method<&NSTabView::tabViewItemAtIndex>(sel::tabViewItemAtIndex)
      .method<&NSTabView::indexOfTabViewItem>(sel::indexOfTabViewItem)
      .method<&NSTabView::indexOfTabViewItemWithIdentifier>(sel::indexOfTabViewItemWithIdentifier)
      .method<&NSTabView::selectedTabViewItem>(sel::selectedTabViewItem)
      .method<&NSTabView::selectTabViewItem>(sel::selectTabViewItem)
      .method<&NSTabView::selectTabViewItemAtIndex>(sel::selectTabViewItemAtIndex)
      .method<&NSTabView::selectTabViewItemWithIdentifier>(sel::selectTabViewItemWithIdentifier)
      .method<&NSTabView::tabViewType>(sel::tabViewType)
      .method<&NSTabView::setTabViewType>(sel::setTabViewType)
      .method<&NSTabView::delegate>(sel::delegate)
      .method<&NSTabView::setDelegate>(sel::setDelegate)
      .method<&NSTabView::userSelectTabViewItemAtIndex>(sel::_userSelectTabViewItemAtIndex);
}
