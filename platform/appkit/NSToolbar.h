// A window's toolbar. Its delegate decides which items there are: the default identifiers make
// the toolbar's items, the allowed identifiers the customization palette, and each item is made
// by the delegate on demand — told whether it goes into the toolbar (YES) or the palette (NO).
// The standard space, flexible space and separator items are made by the toolbar itself.
#pragma once

#include <vector>

#include "platform/appkit/NSToolbarItem.h"
#include "platform/runtime/Messaging.h"

struct NSString;
struct NSWindow;

extern NSString* const NSToolbarSpaceItemIdentifier;
extern NSString* const NSToolbarFlexibleSpaceItemIdentifier;
extern NSString* const NSToolbarSeparatorItemIdentifier;

enum : NSUInteger {
  NSToolbarDisplayModeDefault = 0,
  NSToolbarDisplayModeIconAndLabel = 1,
  NSToolbarDisplayModeIconOnly = 2,
  NSToolbarDisplayModeLabelOnly = 3,
};

struct NSToolbar : NSObject {
  DEFERRO_OBJECT(NSToolbar, NSObject);
  ~NSToolbar() override;

  id init();
  id initWithIdentifier(id identifier);

  id identifier() const { return identifier_.get(); }
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }
  NSUInteger displayMode() const { return displayMode_; }
  void setDisplayMode(NSUInteger mode) { displayMode_ = mode; }
  BOOL isVisible() const { return visible_; }
  void setVisible(BOOL visible) { visible_ = visible; }
  BOOL allowsUserCustomization() const { return allowsUserCustomization_; }
  void setAllowsUserCustomization(BOOL allows) { allowsUserCustomization_ = allows; }
  NSWindow* window() const { return window_; }
  void setWindow(NSWindow* window);

  // The items, made from the delegate's default identifiers the first time they are needed.
  id items();
  id visibleItems();
  const std::vector<rt::Ref<NSToolbarItem>>& itemList();
  void insertItemWithItemIdentifier(id identifier, NSInteger index);
  void removeItemAtIndex(NSInteger index);

  // Sends validate to every visible item.
  void validateVisibleItems();

  // The items the customization palette offers: one per allowed identifier, each made anew with
  // willBeInsertedIntoToolbar: NO (sent as _customizationPaletteItems).
  id customizationPaletteItems();

 private:
  rt::Ref<NSToolbarItem> makeItem(id identifier, BOOL willBeInserted);
  std::vector<id> identifiersFromDelegate(SEL question);
  void loadItems();

  rt::Ref<NSObject> identifier_;
  std::vector<rt::Ref<NSToolbarItem>> items_;
  id delegate_ = nullptr;       // not retained, as delegates never are
  NSWindow* window_ = nullptr;  // not retained: the window owns its toolbar
  NSUInteger displayMode_ = NSToolbarDisplayModeDefault;
  BOOL loaded_ = NO;
  BOOL visible_ = YES;
  BOOL allowsUserCustomization_ = NO;
};

struct NSArray;
struct NSString;
struct NSToolbarItem;

namespace sel {
inline constexpr rt::Selector<"_customizationPaletteItems", id()> _customizationPaletteItems;
inline constexpr rt::Selector<"allowsUserCustomization", BOOL()> allowsUserCustomization;
inline constexpr rt::Selector<"displayMode", NSUInteger()> displayMode;
inline constexpr rt::Selector<"insertItemWithItemIdentifier:atIndex:", void(id, NSInteger)>
    insertItemWithItemIdentifier_atIndex;
inline constexpr rt::Selector<"items", id()> items;
inline constexpr rt::Selector<"setAllowsUserCustomization:", void(BOOL)> setAllowsUserCustomization;
inline constexpr rt::Selector<"setDisplayMode:", void(NSUInteger)> setDisplayMode;
inline constexpr rt::Selector<"setVisible:", void(BOOL)> setVisible;
inline constexpr rt::Selector<"toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:",
                              NSToolbarItem*(NSToolbar*, NSString*, BOOL)>
    toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar;
inline constexpr rt::Selector<"toolbarAllowedItemIdentifiers:", NSArray*(NSToolbar*)>
    toolbarAllowedItemIdentifiers;
inline constexpr rt::Selector<"toolbarDefaultItemIdentifiers:", NSArray*(NSToolbar*)>
    toolbarDefaultItemIdentifiers;
inline constexpr rt::Selector<"validateVisibleItems", void()> validateVisibleItems;
inline constexpr rt::Selector<"visibleItems", id()> visibleItems;
}  // namespace sel
