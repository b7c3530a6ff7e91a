/*
 * Keeps an ordered list of items and validates, searches and performs them. The add and insert
 * methods all end in insertItemAtIndex, which records this menu in the item; removal and
 * destruction take that pointer back, since it is not retained. Most steps between methods are
 * sent as messages, not called directly, so a subclass that overrides one also sees the internal
 * uses. A key equivalent is looked up through the submenus too, then validated and performed by
 * the menu that holds the item found.
 */
#include "platform/appkit/NSMenu.h"

#include <algorithm>
#include <string>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// The object that the item's action would reach if it were chosen now.
id targetOf(NSMenuItem* item) {
  // The application can search beyond the item's own target. Without an application only that
  // target can qualify, and only if it answers the action. A nil result makes validateItem disable
  // the item.
  if (NSApp) return NSApp->targetForAction(item->action(), item->target(), item);
  return appkit::answers(item->target(), item->action()) ? item->target() : nil;
}

}  // namespace

NSMenu::~NSMenu() {
  // Others may still hold the items, so their unretained menu pointers must not outlive this menu.
  // setMenu also clears the supermenu of each item's submenu.
  for (const auto& item : items_) item->setMenu(nullptr);
}

id NSMenu::init() {
  return sel::initWithTitle(this, nil);
}

id NSMenu::initWithTitle(id title) {
  setTitle(title);
  return this;
}

void NSMenu::setTitle(id title) {
  title_ = appkit::copied(title ? title : ""_ns);
}

id NSMenu::itemArray() const {
  return appkit::arrayOf(items_);
}

// The limit is exclusive. Lookups pass the item count and insertions pass one more, so in a menu
// of 3 items index 3 is valid for inserting at the end but is a fault for itemAtIndex. The message
// gives the item count, not the limit.
BOOL NSMenu::indexInRange(NSInteger index, NSInteger limit, const char* selector) const {
  if (index >= 0 && index < limit) return YES;
  rt::reportFault(std::string("-[NSMenu ") + selector + "]: index " + std::to_string(index) +
                  " beyond bounds (" + std::to_string(items_.size()) + " items)");
  return NO;
}

id NSMenu::itemAtIndex(NSInteger index) const {
  if (!indexInRange(index, numberOfItems(), "itemAtIndex:")) return nil;
  return items_[index].get();
}

void NSMenu::addItem(NSMenuItem* item) {
  sel::insertItem_atIndex(this, item, numberOfItems());
}

void NSMenu::insertItemAtIndex(NSMenuItem* item, NSInteger index) {
  // A nil item is ignored silently, while an item with a menu is a fault. An item has just one
  // menu pointer, so being in two lists would leave one of them unrecorded.
  if (!item) return;
  if (item->menu()) {
    rt::reportFault("-[NSMenu insertItem:atIndex:]: the item is already in a menu");
    return;
  }
  if (!indexInRange(index, numberOfItems() + 1, "insertItem:atIndex:")) return;
  items_.insert(items_.begin() + index, rt::Ref<NSMenuItem>(item));
  item->setMenu(this);
}

id NSMenu::addItemWithTitle(id title, SEL action, id keyEquivalent) {
  return sel::insertItemWithTitle_action_keyEquivalent_atIndex(this, title, action, keyEquivalent,
                                                               numberOfItems());
}

id NSMenu::insertItemWithTitle(id title, SEL action, id keyEquivalent, NSInteger index) {
  // Checked before the item is made, so a bad index creates nothing and the fault names this
  // selector, not insertItem:atIndex:.
  if (!indexInRange(index, numberOfItems() + 1,
                    "insertItemWithTitle:action:keyEquivalent:atIndex:"))
    return nil;
  auto item =
      rt::make<NSMenuItem>(sel::initWithTitle_action_keyEquivalent, title, action, keyEquivalent);
  sel::insertItem_atIndex(this, item.get(), index);
  // The local reference ends here; the one the menu's list took on insertion keeps the returned
  // item alive.
  return item.get();
}

void NSMenu::removeItem(NSMenuItem* item) {
  // An item that is not in this menu gives -1 and is ignored without a fault.
  NSInteger index = indexOfItem(item);
  if (index >= 0) sel::removeItemAtIndex(this, index);
}

void NSMenu::removeItemAtIndex(NSInteger index) {
  if (!indexInRange(index, numberOfItems(), "removeItemAtIndex:")) return;
  // The list may hold the last reference, so this one keeps the item alive until setMenu has run.
  rt::Ref<NSMenuItem> item = items_[index];
  items_.erase(items_.begin() + index);
  item->setMenu(nullptr);
}

void NSMenu::removeAllItems() {
  while (!items_.empty()) removeItemAtIndex(numberOfItems() - 1);
}

id NSMenu::itemWithTag(NSInteger tag) const {
  NSInteger index = indexOfItemWithTag(tag);
  return index >= 0 ? items_[index].get() : nil;
}

id NSMenu::itemWithTitle(id title) const {
  NSInteger index = indexOfItemWithTitle(title);
  return index >= 0 ? items_[index].get() : nil;
}

// Compares by identity, not by content.
NSInteger NSMenu::indexOfItem(NSMenuItem* item) const {
  auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : at - items_.begin();
}

// The first match wins. Tags start at 0, so searching for 0 can find an item that was never given
// a tag.
NSInteger NSMenu::indexOfItemWithTag(NSInteger tag) const {
  auto at = std::find_if(items_.begin(), items_.end(),
                         [&](const auto& item) { return item->tag() == tag; });
  return at == items_.end() ? -1 : at - items_.begin();
}

NSInteger NSMenu::indexOfItemWithTitle(id title) const {
  auto at = std::find_if(items_.begin(), items_.end(),
                         [&](const auto& item) { return sel::isEqual(item->title(), title); });
  return at == items_.end() ? -1 : at - items_.begin();
}

void NSMenu::setSubmenuForItem(NSMenu* submenu, NSMenuItem* item) {
  sel::setSubmenu(item, submenu);
}

BOOL NSMenu::validateItem(NSMenuItem* item) {
  if (!autoenablesItems_) return item->isEnabled();
  // The order of these tests decides. A separator is refused even if it was given an action, and
  // an item with both an action and a submenu is judged by its action alone. Having a submenu
  // counts only when there is no action.
  if (item->isSeparatorItem()) return NO;
  if (!item->action()) return item->hasSubmenu();
  id target = targetOf(item);
  if (!target) return NO;
  if (appkit::answers(target, sel::validateMenuItem.sel()))
    return sel::validateMenuItem(target, item);
  return YES;
}

void NSMenu::update() {
  for (const auto& item : items_) {
    if (autoenablesItems_) sel::setEnabled(item.get(), sel::_validateItem(this, item.get()));
    // Outside the condition, so submenus are updated even when this menu leaves its items alone;
    // each menu goes by its own autoenablesItems.
    sel::update(item->submenu());
  }
}

void NSMenu::performActionForItemAtIndex(NSInteger index) {
  if (!indexInRange(index, numberOfItems(), "performActionForItemAtIndex:")) return;
  NSMenuItem* item = items_[index].get();
  // An item without an action does nothing. The enabled flag is not consulted here, so callers
  // that care, such as performKeyEquivalent, validate first.
  if (!item->action()) return;
  if (NSApp)
    sel::sendAction_to_from(NSApp, item->action(), item->target(), item);
  else
    rt::msg<void>(item->target(), item->action(), item);
}

NSMenuItem* NSMenu::itemWithKeyEquivalent(id key, NSUInteger modifierMask) const {
  // Items without a shortcut store an empty string, so an empty key would otherwise match the
  // first of them.
  if (sel::length(key) == 0) return nullptr;
  // Drops the low 16 bits on both sides of the comparison: 0x100108 becomes 0x100000, which equals
  // NSCommandKeyMask. The rest must match exactly, so Command with Shift (0x120000) does not find
  // a plain Command item.
  NSUInteger wanted = modifierMask & NSDeviceIndependentModifierFlagsMask;
  for (const auto& item : items_) {
    if (!item->isSeparatorItem() && sel::isEqual(item->keyEquivalent(), key) &&
        (item->keyEquivalentModifierMask() & NSDeviceIndependentModifierFlagsMask) == wanted)
      return item.get();
    // Depth first: an item's submenu is searched before the items that follow it, and the first
    // match ends the search.
    if (item->submenu())
      if (NSMenuItem* found = item->submenu()->itemWithKeyEquivalent(key, modifierMask))
        return found;
  }
  return nullptr;
}

BOOL NSMenu::performKeyEquivalent(id key, NSUInteger modifierMask) {
  NSMenuItem* item = itemWithKeyEquivalent(key, modifierMask);
  if (!item) return NO;
  // The item may sit in a submenu, whose own autoenablesItems and indexes apply, so validation and
  // the action go through that menu and not this one.
  NSMenu* menu = item->menu();
  BOOL enabled = sel::_validateItem(menu, item);
  // Stored only for a menu that enables its items itself, so a flag set by hand is not
  // overwritten.
  if (menu->autoenablesItems()) sel::setEnabled(item, enabled);
  // A disabled match ends the attempt; no other item with the same key is tried.
  if (!enabled) return NO;
  sel::performActionForItemAtIndex(menu, menu->indexOfItem(item));
  return YES;
}

DEFERRO_IMPLEMENT(NSMenu, NSObject) {
  // performKeyEquivalent and itemWithKeyEquivalent are not in this table; they are called directly
  // from C++.
  c.method<&NSMenu::init>(sel::init)
      .method<&NSMenu::initWithTitle>(sel::initWithTitle)
      .method<&NSMenu::title>(sel::title)
      .method<&NSMenu::setTitle>(sel::setTitle)
      .method<&NSMenu::supermenu>(sel::supermenu)
      .method<&NSMenu::setSupermenu>(sel::setSupermenu)
      .method<&NSMenu::autoenablesItems>(sel::autoenablesItems)
      .method<&NSMenu::setAutoenablesItems>(sel::setAutoenablesItems)
      .method<&NSMenu::numberOfItems>(sel::numberOfItems)
      .method<&NSMenu::itemArray>(sel::itemArray)
      .method<&NSMenu::itemAtIndex>(sel::itemAtIndex)
      .method<&NSMenu::addItem>(sel::addItem)
      .method<&NSMenu::insertItemAtIndex>(sel::insertItem_atIndex)
      .method<&NSMenu::addItemWithTitle>(sel::addItemWithTitle_action_keyEquivalent)
      .method<&NSMenu::insertItemWithTitle>(sel::insertItemWithTitle_action_keyEquivalent_atIndex)
      .method<&NSMenu::removeItem>(sel::removeItem)
      .method<&NSMenu::removeItemAtIndex>(sel::removeItemAtIndex)
      .method<&NSMenu::removeAllItems>(sel::removeAllItems)
      .method<&NSMenu::itemWithTag>(sel::itemWithTag)
      .method<&NSMenu::itemWithTitle>(sel::itemWithTitle)
      .method<&NSMenu::indexOfItem>(sel::indexOfItem)
      .method<&NSMenu::indexOfItemWithTag>(sel::indexOfItemWithTag)
      .method<&NSMenu::indexOfItemWithTitle>(sel::indexOfItemWithTitle)
      .method<&NSMenu::setSubmenuForItem>(sel::setSubmenu_forItem)
      .method<&NSMenu::update>(sel::update)
      .method<&NSMenu::validateItem>(sel::_validateItem)
      .method<&NSMenu::performActionForItemAtIndex>(sel::performActionForItemAtIndex);
}
