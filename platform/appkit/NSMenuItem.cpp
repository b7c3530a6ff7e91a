#include "platform/appkit/NSMenuItem.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSMenu.h"
#include "platform/foundation/NSString.h"

NSMenuItem::NSMenuItem() = default;

NSMenuItem::~NSMenuItem() {
  if (submenu_) submenu_->setSupermenu(nullptr);
}

id NSMenuItem::init() {
  return rt::msg<id>(this, "initWithTitle:action:keyEquivalent:"_sel, nil, SEL{nullptr}, nil);
}

id NSMenuItem::initWithTitleActionKeyEquivalent(id title, SEL action, id keyEquivalent) {
  setTitle(title);
  setKeyEquivalent(keyEquivalent);
  action_ = action;
  return this;
}

id NSMenuItem::separatorItem(Class self, SEL) {
  auto* item = static_cast<NSMenuItem*>(rt::msg<id>(self, "new"_sel));
  if (item) {
    item->separator_ = YES;
    item->enabled_ = NO;
  }
  return rt::autoreleaseObject(item);
}

void NSMenuItem::setTitle(id title) {
  title_ = appkit::copied(title ? title : ""_ns);
}

void NSMenuItem::setKeyEquivalent(id keyEquivalent) {
  keyEquivalent_ = appkit::copied(keyEquivalent ? keyEquivalent : ""_ns);
}

void NSMenuItem::setToolTip(id toolTip) {
  toolTip_ = appkit::copied(toolTip);
}

void NSMenuItem::setSubmenu(NSMenu* submenu) {
  if (submenu == submenu_.get()) return;
  if (submenu_) submenu_->setSupermenu(nullptr);
  submenu_ = submenu;
  if (submenu_) submenu_->setSupermenu(menu_);
}

void NSMenuItem::setMenu(NSMenu* menu) {
  menu_ = menu;
  if (submenu_) submenu_->setSupermenu(menu);
}

id NSMenuItem::parentItem() const {
  NSMenu* super = menu_ ? menu_->supermenu() : nullptr;
  if (!super) return nil;
  for (const auto& item : super->items())
    if (item->submenu() == menu_) return item.get();
  return nil;
}

DEFERRO_IMPLEMENT(NSMenuItem, NSObject) {
  c.method<&NSMenuItem::init>("init")
      .method<&NSMenuItem::initWithTitleActionKeyEquivalent>("initWithTitle:action:keyEquivalent:")
      .method<&NSMenuItem::title>("title")
      .method<&NSMenuItem::setTitle>("setTitle:")
      .method<&NSMenuItem::action>("action")
      .method<&NSMenuItem::setAction>("setAction:")
      .method<&NSMenuItem::target>("target")
      .method<&NSMenuItem::setTarget>("setTarget:")
      .method<&NSMenuItem::keyEquivalent>("keyEquivalent")
      .method<&NSMenuItem::setKeyEquivalent>("setKeyEquivalent:")
      .method<&NSMenuItem::keyEquivalentModifierMask>("keyEquivalentModifierMask")
      .method<&NSMenuItem::setKeyEquivalentModifierMask>("setKeyEquivalentModifierMask:")
      .method<&NSMenuItem::tag>("tag")
      .method<&NSMenuItem::setTag>("setTag:")
      .method<&NSMenuItem::toolTip>("toolTip")
      .method<&NSMenuItem::setToolTip>("setToolTip:")
      .method<&NSMenuItem::isEnabled>("isEnabled")
      .method<&NSMenuItem::setEnabled>("setEnabled:")
      .method<&NSMenuItem::isHidden>("isHidden")
      .method<&NSMenuItem::setHidden>("setHidden:")
      .method<&NSMenuItem::state>("state")
      .method<&NSMenuItem::setState>("setState:")
      .method<&NSMenuItem::image>("image")
      .method<&NSMenuItem::setImage>("setImage:")
      .method<&NSMenuItem::representedObject>("representedObject")
      .method<&NSMenuItem::setRepresentedObject>("setRepresentedObject:")
      .method<&NSMenuItem::isSeparatorItem>("isSeparatorItem")
      .method<&NSMenuItem::submenu>("submenu")
      .method<&NSMenuItem::setSubmenu>("setSubmenu:")
      .method<&NSMenuItem::hasSubmenu>("hasSubmenu")
      .method<&NSMenuItem::menu>("menu")
      .method<&NSMenuItem::setMenu>("setMenu:")
      .method<&NSMenuItem::parentItem>("parentItem");
  c.classMethod<&NSMenuItem::separatorItem>("separatorItem");
}
