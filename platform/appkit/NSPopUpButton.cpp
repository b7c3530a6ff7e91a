#include "platform/appkit/NSPopUpButton.h"

#include "platform/foundation/NSString.h"

Class NSPopUpButton::cellClass(Class, SEL) {
  return NSPopUpButtonCell::classObject();
}

id NSPopUpButton::initWithFramePullsDown(NSRect frame, BOOL pullsDown) {
  if (!rt::msg<id>(this, "initWithFrame:"_sel, frame)) return nil;
  setPullsDown(pullsDown);
  return this;
}

id NSPopUpButton::menu() {
  return forwardToCell<id>("menu"_sel);
}
void NSPopUpButton::setMenu(id menu) {
  forwardToCell<void>("setMenu:"_sel, menu);
}
BOOL NSPopUpButton::pullsDown() {
  return forwardToCell<BOOL>("pullsDown"_sel);
}
void NSPopUpButton::setPullsDown(BOOL pullsDown) {
  forwardToCell<void>("setPullsDown:"_sel, pullsDown);
}
void NSPopUpButton::addItemWithTitle(id title) {
  forwardToCell<void>("addItemWithTitle:"_sel, title);
}
void NSPopUpButton::addItemsWithTitles(id titles) {
  forwardToCell<void>("addItemsWithTitles:"_sel, titles);
}
void NSPopUpButton::insertItemWithTitle(id title, NSInteger index) {
  forwardToCell<void>("insertItemWithTitle:atIndex:"_sel, title, index);
}
void NSPopUpButton::removeItemAtIndex(NSInteger index) {
  forwardToCell<void>("removeItemAtIndex:"_sel, index);
}
void NSPopUpButton::removeAllItems() {
  forwardToCell<void>("removeAllItems"_sel);
}
id NSPopUpButton::itemArray() {
  return forwardToCell<id>("itemArray"_sel);
}
NSInteger NSPopUpButton::numberOfItems() {
  return forwardToCell<NSInteger>("numberOfItems"_sel);
}
id NSPopUpButton::itemAtIndex(NSInteger index) {
  return forwardToCell<id>("itemAtIndex:"_sel, index);
}
id NSPopUpButton::itemTitles() {
  return forwardToCell<id>("itemTitles"_sel);
}
id NSPopUpButton::itemTitleAtIndex(NSInteger index) {
  return forwardToCell<id>("itemTitleAtIndex:"_sel, index);
}
id NSPopUpButton::itemWithTitle(id title) {
  return forwardToCell<id>("itemWithTitle:"_sel, title);
}
NSInteger NSPopUpButton::indexOfItem(id item) {
  return forwardToCell<NSInteger>("indexOfItem:"_sel, item);
}
NSInteger NSPopUpButton::indexOfItemWithTitle(id title) {
  return forwardToCell<NSInteger>("indexOfItemWithTitle:"_sel, title);
}
NSInteger NSPopUpButton::indexOfItemWithTag(NSInteger tag) {
  return forwardToCell<NSInteger>("indexOfItemWithTag:"_sel, tag);
}
void NSPopUpButton::selectItemAtIndex(NSInteger index) {
  forwardToCell<void>("selectItemAtIndex:"_sel, index);
}
void NSPopUpButton::selectItem(id item) {
  forwardToCell<void>("selectItem:"_sel, item);
}
void NSPopUpButton::selectItemWithTitle(id title) {
  forwardToCell<void>("selectItemWithTitle:"_sel, title);
}
BOOL NSPopUpButton::selectItemWithTag(NSInteger tag) {
  return forwardToCell<BOOL>("selectItemWithTag:"_sel, tag);
}
id NSPopUpButton::selectedItem() {
  return forwardToCell<id>("selectedItem"_sel);
}
NSInteger NSPopUpButton::indexOfSelectedItem() {
  return forwardToCell<NSInteger>("indexOfSelectedItem"_sel);
}
NSInteger NSPopUpButton::selectedTag() {
  return forwardToCell<NSInteger>("selectedTag"_sel);
}
id NSPopUpButton::titleOfSelectedItem() {
  return forwardToCell<id>("titleOfSelectedItem"_sel);
}

BOOL NSPopUpButton::userSelectItemAtIndex(NSInteger index) {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel)) return NO;
  if (index < 0 || index >= rt::msg<NSInteger>(this, "numberOfItems"_sel)) return NO;
  id item = rt::msg<id>(this, "itemAtIndex:"_sel, index);
  if (!rt::msg<BOOL>(item, "isEnabled"_sel)) return NO;
  rt::msg<void>(this, "selectItemAtIndex:"_sel, index);
  didEditBindings({"selectedIndex"_ns, "selectedTag"_ns, "selectedValue"_ns, "selectedObject"_ns});
  if (rt::msg<SEL>(item, "action"_sel))
    rt::msg<void>(rt::msg<id>(this, "menu"_sel), "performActionForItemAtIndex:"_sel, index);
  else
    rt::msg<BOOL>(this, "sendAction:to:"_sel, rt::msg<SEL>(this, "action"_sel),
                  rt::msg<id>(this, "target"_sel));
  return YES;
}

DEFERRO_IMPLEMENT(NSPopUpButton, NSButton) {
  c.classMethod<&NSPopUpButton::cellClass>("cellClass");
  c.method<&NSPopUpButton::initWithFramePullsDown>("initWithFrame:pullsDown:")
      .method<&NSPopUpButton::menu>("menu")
      .method<&NSPopUpButton::setMenu>("setMenu:")
      .method<&NSPopUpButton::pullsDown>("pullsDown")
      .method<&NSPopUpButton::setPullsDown>("setPullsDown:")
      .method<&NSPopUpButton::addItemWithTitle>("addItemWithTitle:")
      .method<&NSPopUpButton::addItemsWithTitles>("addItemsWithTitles:")
      .method<&NSPopUpButton::insertItemWithTitle>("insertItemWithTitle:atIndex:")
      .method<&NSPopUpButton::removeItemAtIndex>("removeItemAtIndex:")
      .method<&NSPopUpButton::removeAllItems>("removeAllItems")
      .method<&NSPopUpButton::itemArray>("itemArray")
      .method<&NSPopUpButton::numberOfItems>("numberOfItems")
      .method<&NSPopUpButton::itemAtIndex>("itemAtIndex:")
      .method<&NSPopUpButton::itemTitles>("itemTitles")
      .method<&NSPopUpButton::itemTitleAtIndex>("itemTitleAtIndex:")
      .method<&NSPopUpButton::itemWithTitle>("itemWithTitle:")
      .method<&NSPopUpButton::indexOfItem>("indexOfItem:")
      .method<&NSPopUpButton::indexOfItemWithTitle>("indexOfItemWithTitle:")
      .method<&NSPopUpButton::indexOfItemWithTag>("indexOfItemWithTag:")
      .method<&NSPopUpButton::selectItemAtIndex>("selectItemAtIndex:")
      .method<&NSPopUpButton::selectItem>("selectItem:")
      .method<&NSPopUpButton::selectItemWithTitle>("selectItemWithTitle:")
      .method<&NSPopUpButton::selectItemWithTag>("selectItemWithTag:")
      .method<&NSPopUpButton::selectedItem>("selectedItem")
      .method<&NSPopUpButton::indexOfSelectedItem>("indexOfSelectedItem")
      .method<&NSPopUpButton::selectedTag>("selectedTag")
      .method<&NSPopUpButton::titleOfSelectedItem>("titleOfSelectedItem")
      .method<&NSPopUpButton::userSelectItemAtIndex>("_userSelectItemAtIndex:")
      .method<&NSPopUpButton::performClick>("performClick:");
}
