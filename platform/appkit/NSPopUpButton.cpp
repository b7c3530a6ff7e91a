#include "platform/appkit/NSPopUpButton.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSString.h"

Class NSPopUpButton::cellClass(Class, SEL) {
  return NSPopUpButtonCell::classObject();
}

id NSPopUpButton::initWithFramePullsDown(NSRect frame, BOOL pullsDown) {
  if (!sel::initWithFrame(this, frame)) return nil;
  setPullsDown(pullsDown);
  return this;
}

id NSPopUpButton::menu() {
  return forwardToCell<id>(sel::menu.sel());
}
void NSPopUpButton::setMenu(id menu) {
  forwardToCell<void>(sel::setMenu.sel(), menu);
}
BOOL NSPopUpButton::pullsDown() {
  return forwardToCell<BOOL>(sel::pullsDown.sel());
}
void NSPopUpButton::setPullsDown(BOOL pullsDown) {
  forwardToCell<void>(sel::setPullsDown.sel(), pullsDown);
}
void NSPopUpButton::addItemWithTitle(id title) {
  forwardToCell<void>(sel::addItemWithTitle.sel(), title);
}
void NSPopUpButton::addItemsWithTitles(id titles) {
  forwardToCell<void>(sel::addItemsWithTitles.sel(), titles);
}
void NSPopUpButton::insertItemWithTitle(id title, NSInteger index) {
  forwardToCell<void>(sel::insertItemWithTitle_atIndex.sel(), title, index);
}
void NSPopUpButton::removeItemAtIndex(NSInteger index) {
  forwardToCell<void>(sel::removeItemAtIndex.sel(), index);
}
void NSPopUpButton::removeAllItems() {
  forwardToCell<void>(sel::removeAllItems.sel());
}
id NSPopUpButton::itemArray() {
  return forwardToCell<id>(sel::itemArray.sel());
}
NSInteger NSPopUpButton::numberOfItems() {
  return forwardToCell<NSInteger>(sel::numberOfItems.sel());
}
id NSPopUpButton::itemAtIndex(NSInteger index) {
  return forwardToCell<id>(sel::itemAtIndex.sel(), index);
}
id NSPopUpButton::itemTitles() {
  return forwardToCell<id>(sel::itemTitles.sel());
}
id NSPopUpButton::itemTitleAtIndex(NSInteger index) {
  return forwardToCell<id>(sel::itemTitleAtIndex.sel(), index);
}
id NSPopUpButton::itemWithTitle(id title) {
  return forwardToCell<id>(sel::itemWithTitle.sel(), title);
}
NSInteger NSPopUpButton::indexOfItem(id item) {
  return forwardToCell<NSInteger>(sel::indexOfItem.sel(), item);
}
NSInteger NSPopUpButton::indexOfItemWithTitle(id title) {
  return forwardToCell<NSInteger>(sel::indexOfItemWithTitle.sel(), title);
}
NSInteger NSPopUpButton::indexOfItemWithTag(NSInteger tag) {
  return forwardToCell<NSInteger>(sel::indexOfItemWithTag.sel(), tag);
}
void NSPopUpButton::selectItemAtIndex(NSInteger index) {
  forwardToCell<void>(sel::selectItemAtIndex.sel(), index);
}
void NSPopUpButton::selectItem(id item) {
  forwardToCell<void>(sel::selectItem.sel(), item);
}
void NSPopUpButton::selectItemWithTitle(id title) {
  forwardToCell<void>(sel::selectItemWithTitle.sel(), title);
}
BOOL NSPopUpButton::selectItemWithTag(NSInteger tag) {
  return forwardToCell<BOOL>(sel::selectItemWithTag.sel(), tag);
}
id NSPopUpButton::selectedItem() {
  return forwardToCell<id>(sel::selectedItem.sel());
}
NSInteger NSPopUpButton::indexOfSelectedItem() {
  return forwardToCell<NSInteger>(sel::indexOfSelectedItem.sel());
}
NSInteger NSPopUpButton::selectedTag() {
  return forwardToCell<NSInteger>(sel::selectedTag.sel());
}
id NSPopUpButton::titleOfSelectedItem() {
  return forwardToCell<id>(sel::titleOfSelectedItem.sel());
}

BOOL NSPopUpButton::userSelectItemAtIndex(NSInteger index) {
  if (!sel::isEnabled(this)) return NO;
  if (index < 0 || index >= sel::numberOfItems(this)) return NO;
  id item = sel::itemAtIndex(this, index);
  if (!sel::isEnabled(item)) return NO;
  sel::selectItemAtIndex(this, index);
  didEditBindings({"selectedIndex"_ns, "selectedTag"_ns, "selectedValue"_ns, "selectedObject"_ns});
  if (sel::action(item))
    sel::performActionForItemAtIndex(sel::menu(this), index);
  else
    sel::sendAction_to(this, sel::action(this), sel::target(this));
  return YES;
}

DEFERRO_IMPLEMENT(NSPopUpButton, NSButton) {
  c.classMethod<&NSPopUpButton::cellClass>(sel::cellClass);
  c.method<&NSPopUpButton::initWithFramePullsDown>(sel::initWithFrame_pullsDown)
      .method<&NSPopUpButton::menu>(sel::menu)
      .method<&NSPopUpButton::setMenu>(sel::setMenu)
      .method<&NSPopUpButton::pullsDown>(sel::pullsDown)
      .method<&NSPopUpButton::setPullsDown>(sel::setPullsDown)
      .method<&NSPopUpButton::addItemWithTitle>(sel::addItemWithTitle)
      .method<&NSPopUpButton::addItemsWithTitles>(sel::addItemsWithTitles)
      .method<&NSPopUpButton::insertItemWithTitle>(sel::insertItemWithTitle_atIndex)
      .method<&NSPopUpButton::removeItemAtIndex>(sel::removeItemAtIndex)
      .method<&NSPopUpButton::removeAllItems>(sel::removeAllItems)
      .method<&NSPopUpButton::itemArray>(sel::itemArray)
      .method<&NSPopUpButton::numberOfItems>(sel::numberOfItems)
      .method<&NSPopUpButton::itemAtIndex>(sel::itemAtIndex)
      .method<&NSPopUpButton::itemTitles>(sel::itemTitles)
      .method<&NSPopUpButton::itemTitleAtIndex>(sel::itemTitleAtIndex)
      .method<&NSPopUpButton::itemWithTitle>(sel::itemWithTitle)
      .method<&NSPopUpButton::indexOfItem>(sel::indexOfItem)
      .method<&NSPopUpButton::indexOfItemWithTitle>(sel::indexOfItemWithTitle)
      .method<&NSPopUpButton::indexOfItemWithTag>(sel::indexOfItemWithTag)
      .method<&NSPopUpButton::selectItemAtIndex>(sel::selectItemAtIndex)
      .method<&NSPopUpButton::selectItem>(sel::selectItem)
      .method<&NSPopUpButton::selectItemWithTitle>(sel::selectItemWithTitle)
      .method<&NSPopUpButton::selectItemWithTag>(sel::selectItemWithTag)
      .method<&NSPopUpButton::selectedItem>(sel::selectedItem)
      .method<&NSPopUpButton::indexOfSelectedItem>(sel::indexOfSelectedItem)
      .method<&NSPopUpButton::selectedTag>(sel::selectedTag)
      .method<&NSPopUpButton::titleOfSelectedItem>(sel::titleOfSelectedItem)
      .method<&NSPopUpButton::userSelectItemAtIndex>(sel::_userSelectItemAtIndex)
      .method<&NSPopUpButton::performClick>(sel::performClick);
}
