// A list of menu items, possibly one level of a tree of submenus. With autoenablesItems (the
// default), an item is enabled exactly when validation says so: the item's target — or, for a
// nil target, the first object of the responder chain that handles the action — is asked with
// validateMenuItem: when it answers that, and otherwise the item is enabled when that object
// exists at all.
#pragma once

#include <vector>

#include "platform/appkit/NSMenuItem.h"
#include "platform/runtime/Messaging.h"

struct NSMenu : NSObject {
  DEFERRO_OBJECT(NSMenu, NSObject);
  ~NSMenu() override;

  id init();
  id initWithTitle(id title);

  id title() const { return title_.get(); }
  void setTitle(id title);
  NSMenu* supermenu() const { return supermenu_; }
  void setSupermenu(NSMenu* menu) { supermenu_ = menu; }
  BOOL autoenablesItems() const { return autoenablesItems_; }
  void setAutoenablesItems(BOOL autoenables) { autoenablesItems_ = autoenables; }

  NSInteger numberOfItems() const { return static_cast<NSInteger>(items_.size()); }
  id itemArray() const;
  // Out of range is a fault and nil.
  id itemAtIndex(NSInteger index) const;
  const std::vector<rt::Ref<NSMenuItem>>& items() const { return items_; }

  void addItem(NSMenuItem* item);
  // An item that is already in a menu is refused with a fault, as is an index past the end.
  void insertItemAtIndex(NSMenuItem* item, NSInteger index);
  id addItemWithTitle(id title, SEL action, id keyEquivalent);
  id insertItemWithTitle(id title, SEL action, id keyEquivalent, NSInteger index);
  void removeItem(NSMenuItem* item);
  void removeItemAtIndex(NSInteger index);
  void removeAllItems();

  id itemWithTag(NSInteger tag) const;
  id itemWithTitle(id title) const;
  NSInteger indexOfItem(NSMenuItem* item) const;
  NSInteger indexOfItemWithTag(NSInteger tag) const;
  NSInteger indexOfItemWithTitle(id title) const;
  void setSubmenuForItem(NSMenu* submenu, NSMenuItem* item);

  // Validates every item, when the menu enables its items itself.
  void update();
  // The verdict of validation on `item` (sent as -[NSMenu _validateItem:], so it can be
  // watched); for a menu that does not enable its items itself, the item's own flag.
  BOOL validateItem(NSMenuItem* item);
  // What choosing the item does: its action goes through the application to its target.
  void performActionForItemAtIndex(NSInteger index);

  // Finds the item of this menu or of its submenus whose key equivalent is `key` with exactly
  // the modifier keys `modifierMask`, validates it and performs it when enabled. YES when an
  // item was performed.
  BOOL performKeyEquivalent(id key, NSUInteger modifierMask);
  NSMenuItem* itemWithKeyEquivalent(id key, NSUInteger modifierMask) const;

 private:
  BOOL indexInRange(NSInteger index, NSInteger limit, const char* selector) const;

  rt::Ref<NSObject> title_;
  std::vector<rt::Ref<NSMenuItem>> items_;
  NSMenu* supermenu_ = nullptr;  // not retained: the item that holds this menu owns it
  BOOL autoenablesItems_ = YES;
};

struct NSMenuItem;

namespace sel {
inline constexpr rt::Selector<"_validateItem:", BOOL(NSMenuItem*)> _validateItem;
inline constexpr rt::Selector<"addItem:", void(NSMenuItem*)> addItem;
inline constexpr rt::Selector<"addItemWithTitle:action:keyEquivalent:", id(id, SEL, id)>
    addItemWithTitle_action_keyEquivalent;
inline constexpr rt::Selector<"autoenablesItems", BOOL()> autoenablesItems;
inline constexpr rt::Selector<"initWithTitle:", id(id)> initWithTitle;
inline constexpr rt::Selector<"insertItem:atIndex:", void(NSMenuItem*, NSInteger)>
    insertItem_atIndex;
inline constexpr rt::Selector<"insertItemWithTitle:action:keyEquivalent:atIndex:",
                              id(id, SEL, id, NSInteger)>
    insertItemWithTitle_action_keyEquivalent_atIndex;
inline constexpr rt::Selector<"itemWithTag:", id(NSInteger)> itemWithTag;
inline constexpr rt::Selector<"performActionForItemAtIndex:", void(NSInteger)>
    performActionForItemAtIndex;
inline constexpr rt::Selector<"removeItem:", void(NSMenuItem*)> removeItem;
inline constexpr rt::Selector<"setAutoenablesItems:", void(BOOL)> setAutoenablesItems;
inline constexpr rt::Selector<"setSubmenu:forItem:", void(NSMenu*, NSMenuItem*)> setSubmenu_forItem;
inline constexpr rt::Selector<"setSupermenu:", void(NSMenu*)> setSupermenu;
inline constexpr rt::Selector<"supermenu", NSMenu*()> supermenu;
inline constexpr rt::Selector<"validateMenuItem:", BOOL(NSMenuItem*)> validateMenuItem;
}  // namespace sel
