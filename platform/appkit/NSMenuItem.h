// One command of a menu: what it says, what it sends to whom, the keys that choose it, and the
// submenu it opens. Whether it may be chosen right now is decided by its menu's validation.
#pragma once

#include "platform/runtime/Objc.h"

struct NSMenu;

// The modifier keys of a key equivalent, as the platform numbers them.
inline constexpr NSUInteger NSShiftKeyMask = 1UL << 17;
inline constexpr NSUInteger NSControlKeyMask = 1UL << 18;
inline constexpr NSUInteger NSAlternateKeyMask = 1UL << 19;
inline constexpr NSUInteger NSCommandKeyMask = 1UL << 20;
inline constexpr NSUInteger NSDeviceIndependentModifierFlagsMask = 0xffff0000UL;

// The states of a menu item (and of buttons).
inline constexpr NSInteger NSOffState = 0;
inline constexpr NSInteger NSOnState = 1;
inline constexpr NSInteger NSMixedState = -1;

struct NSMenuItem : NSObject {
  DEFERRO_OBJECT(NSMenuItem, NSObject);
  NSMenuItem();
  ~NSMenuItem() override;

  id init();
  id initWithTitleActionKeyEquivalent(id title, SEL action, id keyEquivalent);
  static id separatorItem(Class self, SEL);

  id title() const { return title_.get(); }
  void setTitle(id title);
  SEL action() const { return action_; }
  void setAction(SEL action) { action_ = action; }
  id target() const { return target_; }
  void setTarget(id target) { target_ = target; }
  id keyEquivalent() const { return keyEquivalent_.get(); }
  void setKeyEquivalent(id keyEquivalent);
  NSUInteger keyEquivalentModifierMask() const { return modifierMask_; }
  void setKeyEquivalentModifierMask(NSUInteger mask) { modifierMask_ = mask; }
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  id toolTip() const { return toolTip_.get(); }
  void setToolTip(id toolTip);
  BOOL isEnabled() const { return enabled_; }
  void setEnabled(BOOL enabled) { enabled_ = enabled; }
  BOOL isHidden() const { return hidden_; }
  void setHidden(BOOL hidden) { hidden_ = hidden; }
  NSInteger state() const { return state_; }
  void setState(NSInteger state) { state_ = state; }
  id image() const { return image_.get(); }
  void setImage(id image) { image_ = image; }
  id representedObject() const { return representedObject_.get(); }
  void setRepresentedObject(id object) { representedObject_ = object; }
  BOOL isSeparatorItem() const { return separator_; }

  NSMenu* submenu() const { return submenu_.get(); }
  void setSubmenu(NSMenu* submenu);
  BOOL hasSubmenu() const { return submenu_ != nullptr; }
  NSMenu* menu() const { return menu_; }
  // Called by the menu that takes the item in or lets it go.
  void setMenu(NSMenu* menu);
  // The item of the supermenu whose submenu holds this item.
  id parentItem() const;

 private:
  rt::Ref<NSObject> title_;
  rt::Ref<NSObject> keyEquivalent_;
  rt::Ref<NSObject> toolTip_;
  rt::Ref<NSObject> image_;
  rt::Ref<NSObject> representedObject_;
  rt::Ref<NSMenu> submenu_;
  NSMenu* menu_ = nullptr;  // not retained: the menu owns its items
  id target_ = nullptr;     // not retained, as targets never are
  SEL action_ = nullptr;
  NSUInteger modifierMask_ = NSCommandKeyMask;
  NSInteger tag_ = 0;
  NSInteger state_ = NSOffState;
  BOOL enabled_ = YES;
  BOOL hidden_ = NO;
  BOOL separator_ = NO;
};

struct NSMenu;

namespace sel {
inline constexpr rt::Selector<"hasSubmenu", BOOL()> hasSubmenu;
inline constexpr rt::Selector<"initWithTitle:action:keyEquivalent:", id(id, SEL, id)>
    initWithTitle_action_keyEquivalent;
inline constexpr rt::Selector<"isSeparatorItem", BOOL()> isSeparatorItem;
inline constexpr rt::Selector<"parentItem", id()> parentItem;
inline constexpr rt::Selector<"separatorItem", id()> separatorItem;
inline constexpr rt::Selector<"setSubmenu:", void(NSMenu*)> setSubmenu;
inline constexpr rt::Selector<"submenu", NSMenu*()> submenu;
}  // namespace sel
