/*
 * Holds an item's properties and keeps the links between menus in step. An item owns its submenu,
 * and that submenu's supermenu is the menu the item is in. Both setSubmenu and setMenu refresh
 * this link, so a submenu may be attached before or after the item joins a menu. parentItem
 * follows the links back up.
 */
#include "platform/appkit/NSMenuItem.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSMenu.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// Compiled here, where NSMenu is a complete type; the header only forward-declares it.
NSMenuItem::NSMenuItem() = default;

NSMenuItem::~NSMenuItem() {
  // The submenu may be held elsewhere and live on, so it must not keep an unretained pointer to a
  // menu it no longer hangs from.
  if (submenu_) submenu_->setSupermenu(nullptr);
}

id NSMenuItem::init() {
  return sel::initWithTitle_action_keyEquivalent(this, nil, SEL{nullptr}, nil);
}

id NSMenuItem::initWithTitleActionKeyEquivalent(id title, SEL action, id keyEquivalent) {
  setTitle(title);
  setKeyEquivalent(keyEquivalent);
  action_ = action;
  return this;
}

id NSMenuItem::separatorItem(Class self, SEL) {
  // Created from the receiving class, so a subclass gets an instance of its own.
  auto* item = rt::cast<NSMenuItem>(sel::new_(self));
  if (item) {
    item->separator_ = YES;
    // validateItem refuses separators only in a menu that enables its items itself; elsewhere it
    // returns this flag.
    item->enabled_ = NO;
  }
  return rt::autoreleaseObject(item);
}

void NSMenuItem::setTitle(id title) {
  title_ = appkit::copied(title ? title : ""_ns);
}

void NSMenuItem::setKeyEquivalent(id keyEquivalent) {
  // Never left nil: the empty string means no shortcut, and itemWithKeyEquivalent never looks for
  // an empty key.
  keyEquivalent_ = appkit::copied(keyEquivalent ? keyEquivalent : ""_ns);
}

void NSMenuItem::setToolTip(id toolTip) {
  toolTip_ = appkit::copied(toolTip);
}

void NSMenuItem::setSubmenu(NSMenu* submenu) {
  if (submenu == submenu_.get()) return;
  // Done before the assignment, which may release the last reference to the old submenu.
  if (submenu_) submenu_->setSupermenu(nullptr);
  submenu_ = submenu;
  // While the item is in no menu this sets null; setMenu fills it in later.
  if (submenu_) submenu_->setSupermenu(menu_);
}

// Only records the menu and does not touch its list. An item given a menu this way alone would be
// refused by insertItemAtIndex as already taken.
void NSMenuItem::setMenu(NSMenu* menu) {
  menu_ = menu;
  if (submenu_) submenu_->setSupermenu(menu);
}

id NSMenuItem::parentItem() const {
  NSMenu* super = menu_ ? menu_->supermenu() : nullptr;
  if (!super) return nil;
  // The supermenu does not record which item opened this menu, so its items are searched for the
  // one holding it.
  for (const auto& item : super->items())
    if (item->submenu() == menu_) return item.get();
  return nil;
}

DEFERRO_IMPLEMENT(NSMenuItem, NSObject) {
  c.method<&NSMenuItem::init>(sel::init)
      .method<&NSMenuItem::initWithTitleActionKeyEquivalent>(
          sel::initWithTitle_action_keyEquivalent)
      .method<&NSMenuItem::title>(sel::title)
      .method<&NSMenuItem::setTitle>(sel::setTitle)
      .method<&NSMenuItem::action>(sel::action)
      .method<&NSMenuItem::setAction>(sel::setAction)
      .method<&NSMenuItem::target>(sel::target)
      .method<&NSMenuItem::setTarget>(sel::setTarget)
      .method<&NSMenuItem::keyEquivalent>(sel::keyEquivalent)
      .method<&NSMenuItem::setKeyEquivalent>(sel::setKeyEquivalent)
      .method<&NSMenuItem::keyEquivalentModifierMask>(sel::keyEquivalentModifierMask)
      .method<&NSMenuItem::setKeyEquivalentModifierMask>(sel::setKeyEquivalentModifierMask)
      .method<&NSMenuItem::tag>(sel::tag)
      .method<&NSMenuItem::setTag>(sel::setTag)
      .method<&NSMenuItem::toolTip>(sel::toolTip)
      .method<&NSMenuItem::setToolTip>(sel::setToolTip)
      .method<&NSMenuItem::isEnabled>(sel::isEnabled)
      .method<&NSMenuItem::setEnabled>(sel::setEnabled)
      .method<&NSMenuItem::isHidden>(sel::isHidden)
      .method<&NSMenuItem::setHidden>(sel::setHidden)
      .method<&NSMenuItem::state>(sel::state)
      .method<&NSMenuItem::setState>(sel::setState)
      .method<&NSMenuItem::image>(sel::image)
      .method<&NSMenuItem::setImage>(sel::setImage)
      .method<&NSMenuItem::representedObject>(sel::representedObject)
      .method<&NSMenuItem::setRepresentedObject>(sel::setRepresentedObject)
      .method<&NSMenuItem::isSeparatorItem>(sel::isSeparatorItem)
      .method<&NSMenuItem::submenu>(sel::submenu)
      .method<&NSMenuItem::setSubmenu>(sel::setSubmenu)
      .method<&NSMenuItem::hasSubmenu>(sel::hasSubmenu)
      .method<&NSMenuItem::menu>(sel::menu)
      .method<&NSMenuItem::setMenu>(sel::setMenu)
      .method<&NSMenuItem::parentItem>(sel::parentItem);
  c.classMethod<&NSMenuItem::separatorItem>(sel::separatorItem);
}
