#include "platform/appkit/NSMenu.h"

#include <algorithm>
#include <string>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/foundation/NSString.h"

namespace {

// The object that the item's action would reach if it were chosen now.
id targetOf(NSMenuItem* item) {
  if (NSApp) return NSApp->targetForAction(item->action(), item->target(), item);
  return appkit::answers(item->target(), item->action()) ? item->target() : nil;
}

}  // namespace

NSMenu::~NSMenu() {
  for (const auto& item : items_) item->setMenu(nullptr);
}

id NSMenu::init() {
  return rt::msg<id>(this, "initWithTitle:"_sel, nil);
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
  rt::msg<void>(this, "insertItem:atIndex:"_sel, item, numberOfItems());
}

void NSMenu::insertItemAtIndex(NSMenuItem* item, NSInteger index) {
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
  return rt::msg<id>(this, "insertItemWithTitle:action:keyEquivalent:atIndex:"_sel, title, action,
                     keyEquivalent, numberOfItems());
}

id NSMenu::insertItemWithTitle(id title, SEL action, id keyEquivalent, NSInteger index) {
  if (!indexInRange(index, numberOfItems() + 1,
                    "insertItemWithTitle:action:keyEquivalent:atIndex:"))
    return nil;
  auto item = rt::adopt(rt::msg<NSMenuItem*>(rt::msg<id>(NSMenuItem::classObject(), "alloc"_sel),
                                             "initWithTitle:action:keyEquivalent:"_sel, title,
                                             action, keyEquivalent));
  rt::msg<void>(this, "insertItem:atIndex:"_sel, item.get(), index);
  return item.get();
}

void NSMenu::removeItem(NSMenuItem* item) {
  NSInteger index = indexOfItem(item);
  if (index >= 0) rt::msg<void>(this, "removeItemAtIndex:"_sel, index);
}

void NSMenu::removeItemAtIndex(NSInteger index) {
  if (!indexInRange(index, numberOfItems(), "removeItemAtIndex:")) return;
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

NSInteger NSMenu::indexOfItem(NSMenuItem* item) const {
  auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : at - items_.begin();
}

NSInteger NSMenu::indexOfItemWithTag(NSInteger tag) const {
  auto at = std::find_if(items_.begin(), items_.end(),
                         [&](const auto& item) { return item->tag() == tag; });
  return at == items_.end() ? -1 : at - items_.begin();
}

NSInteger NSMenu::indexOfItemWithTitle(id title) const {
  auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& item) {
    return rt::msg<BOOL>(item->title(), "isEqual:"_sel, title);
  });
  return at == items_.end() ? -1 : at - items_.begin();
}

void NSMenu::setSubmenuForItem(NSMenu* submenu, NSMenuItem* item) {
  rt::msg<void>(item, "setSubmenu:"_sel, submenu);
}

BOOL NSMenu::validateItem(NSMenuItem* item) {
  if (!autoenablesItems_) return item->isEnabled();
  if (item->isSeparatorItem()) return NO;
  if (!item->action()) return item->hasSubmenu();
  id target = targetOf(item);
  if (!target) return NO;
  if (appkit::answers(target, "validateMenuItem:"_sel))
    return rt::msg<BOOL>(target, "validateMenuItem:"_sel, item);
  return YES;
}

void NSMenu::update() {
  for (const auto& item : items_) {
    if (autoenablesItems_)
      rt::msg<void>(item.get(), "setEnabled:"_sel,
                    rt::msg<BOOL>(this, "_validateItem:"_sel, item.get()));
    rt::msg<void>(item->submenu(), "update"_sel);
  }
}

void NSMenu::performActionForItemAtIndex(NSInteger index) {
  if (!indexInRange(index, numberOfItems(), "performActionForItemAtIndex:")) return;
  NSMenuItem* item = items_[index].get();
  if (!item->action()) return;
  if (NSApp)
    rt::msg<BOOL>(NSApp, "sendAction:to:from:"_sel, item->action(), item->target(), item);
  else
    rt::msg<void>(item->target(), item->action(), item);
}

NSMenuItem* NSMenu::itemWithKeyEquivalent(id key, NSUInteger modifierMask) const {
  if (rt::msg<NSUInteger>(key, "length"_sel) == 0) return nullptr;
  NSUInteger wanted = modifierMask & NSDeviceIndependentModifierFlagsMask;
  for (const auto& item : items_) {
    if (!item->isSeparatorItem() && rt::msg<BOOL>(item->keyEquivalent(), "isEqual:"_sel, key) &&
        (item->keyEquivalentModifierMask() & NSDeviceIndependentModifierFlagsMask) == wanted)
      return item.get();
    if (item->submenu())
      if (NSMenuItem* found = item->submenu()->itemWithKeyEquivalent(key, modifierMask))
        return found;
  }
  return nullptr;
}

BOOL NSMenu::performKeyEquivalent(id key, NSUInteger modifierMask) {
  NSMenuItem* item = itemWithKeyEquivalent(key, modifierMask);
  if (!item) return NO;
  NSMenu* menu = item->menu();
  BOOL enabled = rt::msg<BOOL>(menu, "_validateItem:"_sel, item);
  if (menu->autoenablesItems()) rt::msg<void>(item, "setEnabled:"_sel, enabled);
  if (!enabled) return NO;
  rt::msg<void>(menu, "performActionForItemAtIndex:"_sel, menu->indexOfItem(item));
  return YES;
}

DEFERRO_IMPLEMENT(NSMenu, NSObject) {
  c.method<&NSMenu::init>("init")
      .method<&NSMenu::initWithTitle>("initWithTitle:")
      .method<&NSMenu::title>("title")
      .method<&NSMenu::setTitle>("setTitle:")
      .method<&NSMenu::supermenu>("supermenu")
      .method<&NSMenu::setSupermenu>("setSupermenu:")
      .method<&NSMenu::autoenablesItems>("autoenablesItems")
      .method<&NSMenu::setAutoenablesItems>("setAutoenablesItems:")
      .method<&NSMenu::numberOfItems>("numberOfItems")
      .method<&NSMenu::itemArray>("itemArray")
      .method<&NSMenu::itemAtIndex>("itemAtIndex:")
      .method<&NSMenu::addItem>("addItem:")
      .method<&NSMenu::insertItemAtIndex>("insertItem:atIndex:")
      .method<&NSMenu::addItemWithTitle>("addItemWithTitle:action:keyEquivalent:")
      .method<&NSMenu::insertItemWithTitle>("insertItemWithTitle:action:keyEquivalent:atIndex:")
      .method<&NSMenu::removeItem>("removeItem:")
      .method<&NSMenu::removeItemAtIndex>("removeItemAtIndex:")
      .method<&NSMenu::removeAllItems>("removeAllItems")
      .method<&NSMenu::itemWithTag>("itemWithTag:")
      .method<&NSMenu::itemWithTitle>("itemWithTitle:")
      .method<&NSMenu::indexOfItem>("indexOfItem:")
      .method<&NSMenu::indexOfItemWithTag>("indexOfItemWithTag:")
      .method<&NSMenu::indexOfItemWithTitle>("indexOfItemWithTitle:")
      .method<&NSMenu::setSubmenuForItem>("setSubmenu:forItem:")
      .method<&NSMenu::update>("update")
      .method<&NSMenu::validateItem>("_validateItem:")
      .method<&NSMenu::performActionForItemAtIndex>("performActionForItemAtIndex:");
}
