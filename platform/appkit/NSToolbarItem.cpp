/*
 * Holds what a toolbar item shows and sends, and keeps an optional view in step with its target,
 * action and enabled state. Each setter of these three stores the value and then calls
 * passOnToView, which pushes all three again. Validation works out the enabled state from the
 * object the action would reach, and clicks and menu choices are ignored while the item is
 * disabled. The action leaves either through the view's own click or through the shared
 * application.
 */
#include "platform/appkit/NSToolbarItem.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Nil becomes an empty string, so the identifier and labels that go through here do not read back
// as nil.
rt::Ref<NSObject> copiedOrEmpty(id text) {
  return appkit::copied(text ? text : ""_ns);
}

}  // namespace

id NSToolbarItem::init() {
  return sel::initWithItemIdentifier(this, nil);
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
// Unlike the labels, nil is not turned into an empty string here, so a missing tool tip stays
// distinct from an empty one.
void NSToolbarItem::setToolTip(id toolTip) {
  toolTip_ = appkit::copied(toolTip);
  if (appkit::answers(view_.get(), sel::setToolTip.sel()))
    sel::setToolTip(view_.get(), toolTip_.get());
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

// The item's values replace the target, action and enabled state the view had before, even when
// the item's target or action is null. Configure the item, not the view.
void NSToolbarItem::setView(id view) {
  view_ = view;
  passOnToView();
}

void NSToolbarItem::passOnToView() {
  id view = view_.get();
  if (!view) return;
  // Each setter is checked separately because a view may support only some of them; a plain view
  // may take none.
  if (appkit::answers(view, sel::setTarget.sel())) sel::setTarget(view, target_);
  if (appkit::answers(view, sel::setAction.sel())) sel::setAction(view, action_);
  if (appkit::answers(view, sel::setEnabled.sel())) sel::setEnabled(view, enabled_);
}

void NSToolbarItem::setMenuFormRepresentation(NSMenuItem* item) {
  menuForm_ = item;
}

// Items with autovalidation off, or with no action, keep the enabled state they were given.
void NSToolbarItem::validate() {
  if (!autovalidates_ || !action_) return;
  // The application resolves the receiver, given the action, the target and this item as sender.
  // Before an application object exists, only the explicit target is considered, and only if it
  // implements the action.
  id receiver = NSApp ? NSApp->targetForAction(action_, target_, this)
                      : (appkit::answers(target_, action_) ? target_ : nil);
  // No receiver disables the item. A receiver without validateToolbarItem: enables it, and
  // otherwise that method's answer decides.
  BOOL enabled = receiver && (!appkit::answers(receiver, sel::validateToolbarItem.sel()) ||
                              sel::validateToolbarItem(receiver, this));
  // Sent as a message, so an override in a subclass is honoured, and the base setter also updates
  // the view.
  sel::setEnabled(this, enabled);
}

void NSToolbarItem::click() {
  if (!sel::isEnabled(this)) return;
  // The view already carries the item's target and action, so its own click sends them. Sending
  // the action here as well would deliver it twice.
  if (appkit::answers(view_.get(), sel::performClick.sel())) {
    sel::performClick(view_.get(), nil);
    return;
  }
  // Only an item without a view sends its action directly; a view that cannot perform a click
  // sends nothing.
  if (!view_) sel::sendAction_to_from(NSApplication::shared(), action_, target_, this);
}

void NSToolbarItem::chooseMenuFormRepresentation() {
  if (!sel::isEnabled(this)) return;
  NSMenuItem* item = sel::menuFormRepresentation(this);
  // The menu item's action goes out with its own target and with the menu item as sender. If there
  // is no menu item, or it has no action, the toolbar item's action is sent with the toolbar item
  // as sender.
  if (item && item->action())
    sel::sendAction_to_from(NSApplication::shared(), item->action(), item->target(),
                            static_cast<id>(item));
  else
    sel::sendAction_to_from(NSApplication::shared(), action_, target_, this);
}

// click and chooseMenuFormRepresentation have no selector here, so they are called from C++ and
// not by message.
DEFERRO_IMPLEMENT(NSToolbarItem, NSObject) {
  c.method<&NSToolbarItem::init>(sel::init)
      .method<&NSToolbarItem::initWithItemIdentifier>(sel::initWithItemIdentifier)
      .method<&NSToolbarItem::itemIdentifier>(sel::itemIdentifier)
      .method<&NSToolbarItem::label>(sel::label)
      .method<&NSToolbarItem::setLabel>(sel::setLabel)
      .method<&NSToolbarItem::paletteLabel>(sel::paletteLabel)
      .method<&NSToolbarItem::setPaletteLabel>(sel::setPaletteLabel)
      .method<&NSToolbarItem::toolTip>(sel::toolTip)
      .method<&NSToolbarItem::setToolTip>(sel::setToolTip)
      .method<&NSToolbarItem::image>(sel::image)
      .method<&NSToolbarItem::setImage>(sel::setImage)
      .method<&NSToolbarItem::tag>(sel::tag)
      .method<&NSToolbarItem::setTag>(sel::setTag)
      .method<&NSToolbarItem::target>(sel::target)
      .method<&NSToolbarItem::setTarget>(sel::setTarget)
      .method<&NSToolbarItem::action>(sel::action)
      .method<&NSToolbarItem::setAction>(sel::setAction)
      .method<&NSToolbarItem::isEnabled>(sel::isEnabled)
      .method<&NSToolbarItem::setEnabled>(sel::setEnabled)
      .method<&NSToolbarItem::autovalidates>(sel::autovalidates)
      .method<&NSToolbarItem::setAutovalidates>(sel::setAutovalidates)
      .method<&NSToolbarItem::view>(sel::view)
      .method<&NSToolbarItem::setView>(sel::setView)
      .method<&NSToolbarItem::menuFormRepresentation>(sel::menuFormRepresentation)
      .method<&NSToolbarItem::setMenuFormRepresentation>(sel::setMenuFormRepresentation)
      .method<&NSToolbarItem::toolbar>(sel::toolbar)
      .method<&NSToolbarItem::validate>(sel::validate);
}
