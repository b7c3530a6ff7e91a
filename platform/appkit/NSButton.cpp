#include "platform/appkit/NSButton.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/foundation/NSString.h"

Class NSButton::cellClass(Class, SEL) {
  return NSButtonCell::classObject();
}

id NSButton::title() {
  return forwardToCell<id>(sel::title.sel());
}
void NSButton::setTitle(id title) {
  forwardToCell<void>(sel::setTitle.sel(), title);
}
id NSButton::alternateTitle() {
  return forwardToCell<id>(sel::alternateTitle.sel());
}
void NSButton::setAlternateTitle(id title) {
  forwardToCell<void>(sel::setAlternateTitle.sel(), title);
}
id NSButton::image() {
  return forwardToCell<id>(sel::image.sel());
}
void NSButton::setImage(id image) {
  forwardToCell<void>(sel::setImage.sel(), image);
}
id NSButton::alternateImage() {
  return forwardToCell<id>(sel::alternateImage.sel());
}
void NSButton::setAlternateImage(id image) {
  forwardToCell<void>(sel::setAlternateImage.sel(), image);
}
NSCellImagePosition NSButton::imagePosition() {
  return forwardToCell<NSCellImagePosition>(sel::imagePosition.sel());
}
void NSButton::setImagePosition(NSCellImagePosition position) {
  forwardToCell<void>(sel::setImagePosition.sel(), position);
}
NSBezelStyle NSButton::bezelStyle() {
  return forwardToCell<NSBezelStyle>(sel::bezelStyle.sel());
}
void NSButton::setBezelStyle(NSBezelStyle style) {
  forwardToCell<void>(sel::setBezelStyle.sel(), style);
}
BOOL NSButton::isBordered() {
  return forwardToCell<BOOL>(sel::isBordered.sel());
}
void NSButton::setBordered(BOOL bordered) {
  forwardToCell<void>(sel::setBordered.sel(), bordered);
}
void NSButton::setButtonType(NSButtonType type) {
  forwardToCell<void>(sel::setButtonType.sel(), type);
}
NSInteger NSButton::state() {
  return forwardToCell<NSInteger>(sel::state.sel());
}
void NSButton::setState(NSInteger state) {
  forwardToCell<void>(sel::setState.sel(), state);
}
BOOL NSButton::allowsMixedState() {
  return forwardToCell<BOOL>(sel::allowsMixedState.sel());
}
void NSButton::setAllowsMixedState(BOOL allows) {
  forwardToCell<void>(sel::setAllowsMixedState.sel(), allows);
}
void NSButton::setNextState() {
  forwardToCell<void>(sel::setNextState.sel());
}
id NSButton::keyEquivalent() {
  return forwardToCell<id>(sel::keyEquivalent.sel());
}
void NSButton::setKeyEquivalent(id key) {
  forwardToCell<void>(sel::setKeyEquivalent.sel(), key);
}
NSUInteger NSButton::keyEquivalentModifierMask() {
  return forwardToCell<NSUInteger>(sel::keyEquivalentModifierMask.sel());
}
void NSButton::setKeyEquivalentModifierMask(NSUInteger mask) {
  forwardToCell<void>(sel::setKeyEquivalentModifierMask.sel(), mask);
}

void NSButton::performClick(id) {
  if (!sel::isEnabled(this)) return;
  sel::setNextState(this);
  turnOffSiblingRadios();
  finishUserEdit({"value"_ns});
}

void NSButton::turnOffSiblingRadios() {
  auto* own = rt::dynamicCast<NSButtonCell>(cell());
  if (!own || !own->isRadio() || !superview()) return;
  for (const auto& view : superview()->subviewList()) {
    auto* sibling = rt::dynamicCast<NSButton>(view.get());
    if (!sibling || sibling == this) continue;
    auto* cell = rt::dynamicCast<NSButtonCell>(sibling->cell());
    if (cell && cell->isRadio() && cell->action() == own->action()) sel::setState(cell, NSOffState);
  }
}

DEFERRO_IMPLEMENT(NSButton, NSControl) {
  c.classMethod<&NSButton::cellClass>(sel::cellClass);
  c.method<&NSButton::title>(sel::title)
      .method<&NSButton::setTitle>(sel::setTitle)
      .method<&NSButton::alternateTitle>(sel::alternateTitle)
      .method<&NSButton::setAlternateTitle>(sel::setAlternateTitle)
      .method<&NSButton::image>(sel::image)
      .method<&NSButton::setImage>(sel::setImage)
      .method<&NSButton::alternateImage>(sel::alternateImage)
      .method<&NSButton::setAlternateImage>(sel::setAlternateImage)
      .method<&NSButton::imagePosition>(sel::imagePosition)
      .method<&NSButton::setImagePosition>(sel::setImagePosition)
      .method<&NSButton::bezelStyle>(sel::bezelStyle)
      .method<&NSButton::setBezelStyle>(sel::setBezelStyle)
      .method<&NSButton::isBordered>(sel::isBordered)
      .method<&NSButton::setBordered>(sel::setBordered)
      .method<&NSButton::setButtonType>(sel::setButtonType)
      .method<&NSButton::state>(sel::state)
      .method<&NSButton::setState>(sel::setState)
      .method<&NSButton::allowsMixedState>(sel::allowsMixedState)
      .method<&NSButton::setAllowsMixedState>(sel::setAllowsMixedState)
      .method<&NSButton::setNextState>(sel::setNextState)
      .method<&NSButton::keyEquivalent>(sel::keyEquivalent)
      .method<&NSButton::setKeyEquivalent>(sel::setKeyEquivalent)
      .method<&NSButton::keyEquivalentModifierMask>(sel::keyEquivalentModifierMask)
      .method<&NSButton::setKeyEquivalentModifierMask>(sel::setKeyEquivalentModifierMask)
      .method<&NSButton::performClick>(sel::performClick);
}
