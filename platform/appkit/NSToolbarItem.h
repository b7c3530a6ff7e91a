// One item of a window's toolbar: its identifier, what it shows (label, palette label, tool tip,
// image, or a view of its own), what it sends to whom, and the menu item that stands for it when
// the toolbar shows text only. The target, action and enabled state are passed on to the item's
// view, so a click on the view sends the item's action.
#pragma once

#include "platform/appkit/NSMenuItem.h"
#include "platform/runtime/Messaging.h"

struct NSToolbar;

struct NSToolbarItem : NSObject {
  DEFERRO_OBJECT(NSToolbarItem, NSObject);

  id init();
  id initWithItemIdentifier(id identifier);

  id itemIdentifier() const { return identifier_.get(); }
  id label() const { return label_.get(); }
  void setLabel(id label);
  id paletteLabel() const { return paletteLabel_.get(); }
  void setPaletteLabel(id label);
  id toolTip() const { return toolTip_.get(); }
  void setToolTip(id toolTip);
  id image() const { return image_.get(); }
  void setImage(id image) { image_ = image; }
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }

  id target() const { return target_; }
  void setTarget(id target);
  SEL action() const { return action_; }
  void setAction(SEL action);
  BOOL isEnabled() const { return enabled_; }
  void setEnabled(BOOL enabled);
  BOOL autovalidates() const { return autovalidates_; }
  void setAutovalidates(BOOL autovalidates) { autovalidates_ = autovalidates; }

  id view() const { return view_.get(); }
  void setView(id view);
  NSMenuItem* menuFormRepresentation() const { return menuForm_.get(); }
  void setMenuFormRepresentation(NSMenuItem* item);

  NSToolbar* toolbar() const { return toolbar_; }
  void setToolbar(NSToolbar* toolbar) { toolbar_ = toolbar; }

  // Asks the object the action would reach — validateToolbarItem: when it answers that,
  // otherwise enabled when such an object exists — and sets the enabled state.
  void validate();

  // What a person does: a click on the item (through its view's own click when it has one), and
  // a choice of its menu form, whose action — or else the item's — goes to its target.
  void click();
  void chooseMenuFormRepresentation();

 private:
  void passOnToView();

  rt::Ref<NSObject> identifier_;
  rt::Ref<NSObject> label_;
  rt::Ref<NSObject> paletteLabel_;
  rt::Ref<NSObject> toolTip_;
  rt::Ref<NSObject> image_;
  rt::Ref<NSObject> view_;
  rt::Ref<NSMenuItem> menuForm_;
  NSToolbar* toolbar_ = nullptr;  // not retained: the toolbar owns its items
  id target_ = nullptr;           // not retained, as targets never are
  SEL action_ = nullptr;
  NSInteger tag_ = 0;
  BOOL enabled_ = YES;
  BOOL autovalidates_ = YES;
};

struct NSMenuItem;

namespace sel {
inline constexpr rt::Selector<"autovalidates", BOOL()> autovalidates;
inline constexpr rt::Selector<"initWithItemIdentifier:", id(id)> initWithItemIdentifier;
inline constexpr rt::Selector<"itemIdentifier", id()> itemIdentifier;
inline constexpr rt::Selector<"menuFormRepresentation", NSMenuItem*()> menuFormRepresentation;
inline constexpr rt::Selector<"paletteLabel", id()> paletteLabel;
inline constexpr rt::Selector<"setAutovalidates:", void(BOOL)> setAutovalidates;
inline constexpr rt::Selector<"setMenuFormRepresentation:", void(NSMenuItem*)>
    setMenuFormRepresentation;
inline constexpr rt::Selector<"setPaletteLabel:", void(id)> setPaletteLabel;
inline constexpr rt::Selector<"validate", void()> validate;
inline constexpr rt::Selector<"validateToolbarItem:", BOOL(NSToolbarItem*)> validateToolbarItem;
}  // namespace sel
