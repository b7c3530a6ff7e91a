#include "platform/appkit/NSToolbarItem.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/foundation/NSString.h"

namespace {

rt::Ref<NSObject> copiedOrEmpty(id text) {
  return appkit::copied(text ? text : ""_ns);
}

}  // namespace

id NSToolbarItem::init() {
  return rt::msg<id>(this, "initWithItemIdentifier:"_sel, nil);
}

id NSToolbarItem::initWithItemIdentifier(id identifier) {
  identifier_ = copiedOrEmpty(identifier);
  label_ = copiedOrEmpty(nil);
  paletteLabel_ = copiedOrEmpty(nil);
  return this;
}

void NSToolbarItem::setLabel(id label) {
  label_ = copiedOrEmpty(label);
}
void NSToolbarItem::setPaletteLabel(id label) {
  paletteLabel_ = copiedOrEmpty(label);
}
void NSToolbarItem::setToolTip(id toolTip) {
  toolTip_ = appkit::copied(toolTip);
  if (appkit::answers(view_.get(), "setToolTip:"_sel))
    rt::msg<void>(view_.get(), "setToolTip:"_sel, toolTip_.get());
}

void NSToolbarItem::setTarget(id target) {
  target_ = target;
  passOnToView();
}

void NSToolbarItem::setAction(SEL action) {
  action_ = action;
  passOnToView();
}

void NSToolbarItem::setEnabled(BOOL enabled) {
  enabled_ = enabled;
  passOnToView();
}

void NSToolbarItem::setView(id view) {
  view_ = view;
  passOnToView();
}

void NSToolbarItem::passOnToView() {
  id view = view_.get();
  if (!view) return;
  if (appkit::answers(view, "setTarget:"_sel)) rt::msg<void>(view, "setTarget:"_sel, target_);
  if (appkit::answers(view, "setAction:"_sel)) rt::msg<void>(view, "setAction:"_sel, action_);
  if (appkit::answers(view, "setEnabled:"_sel)) rt::msg<void>(view, "setEnabled:"_sel, enabled_);
}

void NSToolbarItem::setMenuFormRepresentation(NSMenuItem* item) {
  menuForm_ = item;
}

void NSToolbarItem::validate() {
  if (!autovalidates_ || !action_) return;
  id receiver = NSApp ? NSApp->targetForAction(action_, target_, this)
                      : (appkit::answers(target_, action_) ? target_ : nil);
  BOOL enabled = receiver && (!appkit::answers(receiver, "validateToolbarItem:"_sel) ||
                              rt::msg<BOOL>(receiver, "validateToolbarItem:"_sel, this));
  rt::msg<void>(this, "setEnabled:"_sel, enabled);
}

void NSToolbarItem::click() {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel)) return;
  if (appkit::answers(view_.get(), "performClick:"_sel)) {
    rt::msg<void>(view_.get(), "performClick:"_sel, nil);
    return;
  }
  if (!view_)
    rt::msg<BOOL>(NSApplication::shared(), "sendAction:to:from:"_sel, action_, target_, this);
}

void NSToolbarItem::chooseMenuFormRepresentation() {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel)) return;
  NSMenuItem* item = rt::msg<NSMenuItem*>(this, "menuFormRepresentation"_sel);
  if (item && item->action())
    rt::msg<BOOL>(NSApplication::shared(), "sendAction:to:from:"_sel, item->action(),
                  item->target(), static_cast<id>(item));
  else
    rt::msg<BOOL>(NSApplication::shared(), "sendAction:to:from:"_sel, action_, target_, this);
}

DEFERRO_IMPLEMENT(NSToolbarItem, NSObject) {
  c.method<&NSToolbarItem::init>("init")
      .method<&NSToolbarItem::initWithItemIdentifier>("initWithItemIdentifier:")
      .method<&NSToolbarItem::itemIdentifier>("itemIdentifier")
      .method<&NSToolbarItem::label>("label")
      .method<&NSToolbarItem::setLabel>("setLabel:")
      .method<&NSToolbarItem::paletteLabel>("paletteLabel")
      .method<&NSToolbarItem::setPaletteLabel>("setPaletteLabel:")
      .method<&NSToolbarItem::toolTip>("toolTip")
      .method<&NSToolbarItem::setToolTip>("setToolTip:")
      .method<&NSToolbarItem::image>("image")
      .method<&NSToolbarItem::setImage>("setImage:")
      .method<&NSToolbarItem::tag>("tag")
      .method<&NSToolbarItem::setTag>("setTag:")
      .method<&NSToolbarItem::target>("target")
      .method<&NSToolbarItem::setTarget>("setTarget:")
      .method<&NSToolbarItem::action>("action")
      .method<&NSToolbarItem::setAction>("setAction:")
      .method<&NSToolbarItem::isEnabled>("isEnabled")
      .method<&NSToolbarItem::setEnabled>("setEnabled:")
      .method<&NSToolbarItem::autovalidates>("autovalidates")
      .method<&NSToolbarItem::setAutovalidates>("setAutovalidates:")
      .method<&NSToolbarItem::view>("view")
      .method<&NSToolbarItem::setView>("setView:")
      .method<&NSToolbarItem::menuFormRepresentation>("menuFormRepresentation")
      .method<&NSToolbarItem::setMenuFormRepresentation>("setMenuFormRepresentation:")
      .method<&NSToolbarItem::toolbar>("toolbar")
      .method<&NSToolbarItem::validate>("validate");
}
