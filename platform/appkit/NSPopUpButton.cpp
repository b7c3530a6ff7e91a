/*
 * Presents a menu of entries as a button, with the menu and the choice kept in an
 * NSPopUpButtonCell to which most messages are forwarded. The button's own work is to act out a
 * person's choice: it checks that the choice is possible, selects the entry, tells the bindings
 * and then sends the action. That order lets the receiver of the action find the new selection in
 * place.
 */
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
  // Forwarded to the cell, so it is sent only once initWithFrame: has succeeded.
  sel::setPullsDown(this, pullsDown);
  return this;
}

BOOL NSPopUpButton::userSelectItemAtIndex(NSInteger index) {
  if (!sel::isEnabled(this)) return NO;
  // Refused here because the cell's selectItemAtIndex takes an index out of range as a request to
  // clear the choice.
  if (index < 0 || index >= sel::numberOfItems(this)) return NO;
  id item = sel::itemAtIndex(this, index);
  if (!sel::isEnabled(item)) return NO;
  // Choosing the entry that is already chosen takes the same path, so its action goes out again.
  sel::selectItemAtIndex(this, index);
  // One choice changes all four attributes together, so each name is reported.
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
      .method<&NSPopUpButton::userSelectItemAtIndex>(sel::_userSelectItemAtIndex)
      .method<&NSPopUpButton::performClick>(sel::performClick);
  // For the button to answer another of the cell's menu or selection messages, add its selector to
  // these lists.
  appkit::forwardToCell<sel::menu, sel::setMenu>(c);
  appkit::forwardToCell<sel::pullsDown, sel::setPullsDown>(c);
  appkit::forwardToCell<sel::addItemWithTitle, sel::addItemsWithTitles,
                        sel::insertItemWithTitle_atIndex, sel::removeItemAtIndex,
                        sel::removeAllItems>(c);
  appkit::forwardToCell<sel::itemArray, sel::numberOfItems, sel::itemAtIndex, sel::itemTitles,
                        sel::itemTitleAtIndex, sel::itemWithTitle, sel::indexOfItem,
                        sel::indexOfItemWithTitle, sel::indexOfItemWithTag>(c);
  appkit::forwardToCell<sel::selectItemAtIndex, sel::selectItem, sel::selectItemWithTitle,
                        sel::selectItemWithTag, sel::selectedItem, sel::indexOfSelectedItem,
                        sel::selectedTag, sel::titleOfSelectedItem>(c);
}
