#include "platform/appkit/NSPopUpButtonCell.h"

#include <algorithm>

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSMenu.h"
#include "platform/foundation/NSString.h"

id NSPopUpButtonCell::init() {
  return rt::msg<id>(this, "initTextCell:"_sel, ""_ns);
}

id NSPopUpButtonCell::initTextCell(id title) {
  return rt::msg<id>(this, "initTextCell:pullsDown:"_sel, title, NO);
}

id NSPopUpButtonCell::initTextCellPullsDown(id title, BOOL pullsDown) {
  if (!rt::msgSuper<id>(this, NSPopUpButtonCell::classObject(), "initTextCell:"_sel, ""_ns))
    return nil;
  pullsDown_ = pullsDown;
  menu_ = rt::adopt(
      rt::msg<id>(rt::msg<id>(NSMenu::classObject(), "alloc"_sel), "initWithTitle:"_sel, ""_ns));
  if (title && rt::msg<NSUInteger>(title, "length"_sel) > 0) addItemWithTitle(title);
  return this;
}

void NSPopUpButtonCell::setMenu(id menu) {
  menu_ = menu;
  selectItemAtIndex(numberOfItems() > 0 ? 0 : -1);
}

void NSPopUpButtonCell::addItemWithTitle(id title) {
  insertItemWithTitle(title, numberOfItems());
}

void NSPopUpButtonCell::addItemsWithTitles(id titles) {
  for (id title : appkit::elementsOf(titles)) addItemWithTitle(title);
}

void NSPopUpButtonCell::insertItemWithTitle(id title, NSInteger index) {
  // A title that is already there moves, as on the platform: entries are told apart by title.
  NSInteger existing = indexOfItemWithTitle(title);
  if (existing >= 0) {
    removeItemAtIndex(existing);
    if (existing < index) --index;
  }
  index = std::clamp<NSInteger>(index, 0, numberOfItems());
  rt::msg<id>(menu_.get(), "insertItemWithTitle:action:keyEquivalent:atIndex:"_sel, title,
              static_cast<SEL>(nullptr), ""_ns, index);
  if (selectedIndex_ >= index) ++selectedIndex_;
  if (selectedIndex_ < 0) selectItemAtIndex(0);
}

void NSPopUpButtonCell::removeItemAtIndex(NSInteger index) {
  if (index < 0 || index >= numberOfItems()) return;
  rt::msg<void>(menu_.get(), "removeItemAtIndex:"_sel, index);
  if (index == selectedIndex_)
    selectItemAtIndex(numberOfItems() > 0 ? 0 : -1);
  else if (index < selectedIndex_)
    --selectedIndex_;
}

void NSPopUpButtonCell::removeAllItems() {
  rt::msg<void>(menu_.get(), "removeAllItems"_sel);
  selectedIndex_ = -1;
}

id NSPopUpButtonCell::itemArray() {
  return rt::msg<id>(menu_.get(), "itemArray"_sel);
}

NSInteger NSPopUpButtonCell::numberOfItems() {
  return rt::msg<NSInteger>(menu_.get(), "numberOfItems"_sel);
}

id NSPopUpButtonCell::itemAtIndex(NSInteger index) {
  return rt::msg<id>(menu_.get(), "itemAtIndex:"_sel, index);
}

id NSPopUpButtonCell::itemTitles() {
  std::vector<id> titles;
  for (id item : appkit::elementsOf(itemArray())) titles.push_back(rt::msg<id>(item, "title"_sel));
  return appkit::arrayOf(titles);
}

id NSPopUpButtonCell::itemTitleAtIndex(NSInteger index) {
  return rt::msg<id>(itemAtIndex(index), "title"_sel);
}

id NSPopUpButtonCell::itemWithTitle(id title) {
  return rt::msg<id>(menu_.get(), "itemWithTitle:"_sel, title);
}

NSInteger NSPopUpButtonCell::indexOfItem(id item) {
  return rt::msg<NSInteger>(menu_.get(), "indexOfItem:"_sel, item);
}

NSInteger NSPopUpButtonCell::indexOfItemWithTitle(id title) {
  return rt::msg<NSInteger>(menu_.get(), "indexOfItemWithTitle:"_sel, title);
}

NSInteger NSPopUpButtonCell::indexOfItemWithTag(NSInteger tag) {
  return rt::msg<NSInteger>(menu_.get(), "indexOfItemWithTag:"_sel, tag);
}

void NSPopUpButtonCell::selectItemAtIndex(NSInteger index) {
  NSInteger count = numberOfItems();
  if (index < 0 || index >= count) index = -1;
  // The chosen entry is the one that shows a check mark when the menu opens.
  for (NSInteger i = 0; i < count; ++i)
    rt::msg<void>(itemAtIndex(i), "setState:"_sel, i == index ? NSOnState : NSOffState);
  selectedIndex_ = index;
}

void NSPopUpButtonCell::selectItem(id item) {
  selectItemAtIndex(item ? indexOfItem(item) : -1);
}

void NSPopUpButtonCell::selectItemWithTitle(id title) {
  selectItemAtIndex(indexOfItemWithTitle(title));
}

BOOL NSPopUpButtonCell::selectItemWithTag(NSInteger tag) {
  NSInteger index = indexOfItemWithTag(tag);
  if (index < 0) return NO;
  selectItemAtIndex(index);
  return YES;
}

NSInteger NSPopUpButtonCell::indexOfSelectedItem() {
  return selectedIndex_ < numberOfItems() ? selectedIndex_ : -1;
}

id NSPopUpButtonCell::selectedItem() {
  NSInteger index = indexOfSelectedItem();
  return index < 0 ? nil : itemAtIndex(index);
}

NSInteger NSPopUpButtonCell::selectedTag() {
  id item = selectedItem();
  return item ? rt::msg<NSInteger>(item, "tag"_sel) : -1;
}

id NSPopUpButtonCell::titleOfSelectedItem() {
  id item = selectedItem();
  return item ? rt::msg<id>(item, "title"_sel) : ""_ns;
}

id NSPopUpButtonCell::title() {
  return titleOfSelectedItem();
}

void NSPopUpButtonCell::setTitle(id title) {
  if (!menu_) return;  // the button cell's own initialisation, before the menu exists
  if (indexOfItemWithTitle(title) < 0) addItemWithTitle(title);
  selectItemWithTitle(title);
}

id NSPopUpButtonCell::objectValue() {
  return appkit::numberWithInteger(indexOfSelectedItem());
}

void NSPopUpButtonCell::setObjectValue(id value) {
  selectItemAtIndex(appkit::numberIn(value, "integerValue"_sel, NSInteger{-1}));
}

void NSPopUpButtonCell::copyStateFrom(const NSCell& other) {
  NSButtonCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSPopUpButtonCell&>(other);
  menu_ = appkit::copied(cell.menu_.get());
  selectedIndex_ = cell.selectedIndex_;
  pullsDown_ = cell.pullsDown_;
}

DEFERRO_IMPLEMENT(NSPopUpButtonCell, NSButtonCell) {
  c.method<&NSPopUpButtonCell::init>("init")
      .method<&NSPopUpButtonCell::initTextCell>("initTextCell:")
      .method<&NSPopUpButtonCell::initTextCellPullsDown>("initTextCell:pullsDown:")
      .method<&NSPopUpButtonCell::menu>("menu")
      .method<&NSPopUpButtonCell::setMenu>("setMenu:")
      .method<&NSPopUpButtonCell::pullsDown>("pullsDown")
      .method<&NSPopUpButtonCell::setPullsDown>("setPullsDown:")
      .method<&NSPopUpButtonCell::addItemWithTitle>("addItemWithTitle:")
      .method<&NSPopUpButtonCell::addItemsWithTitles>("addItemsWithTitles:")
      .method<&NSPopUpButtonCell::insertItemWithTitle>("insertItemWithTitle:atIndex:")
      .method<&NSPopUpButtonCell::removeItemAtIndex>("removeItemAtIndex:")
      .method<&NSPopUpButtonCell::removeAllItems>("removeAllItems")
      .method<&NSPopUpButtonCell::itemArray>("itemArray")
      .method<&NSPopUpButtonCell::numberOfItems>("numberOfItems")
      .method<&NSPopUpButtonCell::itemAtIndex>("itemAtIndex:")
      .method<&NSPopUpButtonCell::itemTitles>("itemTitles")
      .method<&NSPopUpButtonCell::itemTitleAtIndex>("itemTitleAtIndex:")
      .method<&NSPopUpButtonCell::itemWithTitle>("itemWithTitle:")
      .method<&NSPopUpButtonCell::indexOfItem>("indexOfItem:")
      .method<&NSPopUpButtonCell::indexOfItemWithTitle>("indexOfItemWithTitle:")
      .method<&NSPopUpButtonCell::indexOfItemWithTag>("indexOfItemWithTag:")
      .method<&NSPopUpButtonCell::selectItemAtIndex>("selectItemAtIndex:")
      .method<&NSPopUpButtonCell::selectItem>("selectItem:")
      .method<&NSPopUpButtonCell::selectItemWithTitle>("selectItemWithTitle:")
      .method<&NSPopUpButtonCell::selectItemWithTag>("selectItemWithTag:")
      .method<&NSPopUpButtonCell::selectedItem>("selectedItem")
      .method<&NSPopUpButtonCell::indexOfSelectedItem>("indexOfSelectedItem")
      .method<&NSPopUpButtonCell::selectedTag>("selectedTag")
      .method<&NSPopUpButtonCell::titleOfSelectedItem>("titleOfSelectedItem")
      .method<&NSPopUpButtonCell::title>("title")
      .method<&NSPopUpButtonCell::setTitle>("setTitle:")
      .method<&NSPopUpButtonCell::objectValue>("objectValue")
      .method<&NSPopUpButtonCell::setObjectValue>("setObjectValue:");
}
