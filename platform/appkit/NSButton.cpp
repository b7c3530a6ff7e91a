#include "platform/appkit/NSButton.h"

#include "platform/foundation/NSString.h"

Class NSButton::cellClass(Class, SEL) {
  return NSButtonCell::classObject();
}

id NSButton::title() {
  return forwardToCell<id>("title"_sel);
}
void NSButton::setTitle(id title) {
  forwardToCell<void>("setTitle:"_sel, title);
}
id NSButton::alternateTitle() {
  return forwardToCell<id>("alternateTitle"_sel);
}
void NSButton::setAlternateTitle(id title) {
  forwardToCell<void>("setAlternateTitle:"_sel, title);
}
id NSButton::image() {
  return forwardToCell<id>("image"_sel);
}
void NSButton::setImage(id image) {
  forwardToCell<void>("setImage:"_sel, image);
}
id NSButton::alternateImage() {
  return forwardToCell<id>("alternateImage"_sel);
}
void NSButton::setAlternateImage(id image) {
  forwardToCell<void>("setAlternateImage:"_sel, image);
}
NSCellImagePosition NSButton::imagePosition() {
  return forwardToCell<NSCellImagePosition>("imagePosition"_sel);
}
void NSButton::setImagePosition(NSCellImagePosition position) {
  forwardToCell<void>("setImagePosition:"_sel, position);
}
NSBezelStyle NSButton::bezelStyle() {
  return forwardToCell<NSBezelStyle>("bezelStyle"_sel);
}
void NSButton::setBezelStyle(NSBezelStyle style) {
  forwardToCell<void>("setBezelStyle:"_sel, style);
}
BOOL NSButton::isBordered() {
  return forwardToCell<BOOL>("isBordered"_sel);
}
void NSButton::setBordered(BOOL bordered) {
  forwardToCell<void>("setBordered:"_sel, bordered);
}
void NSButton::setButtonType(NSButtonType type) {
  forwardToCell<void>("setButtonType:"_sel, type);
}
NSInteger NSButton::state() {
  return forwardToCell<NSInteger>("state"_sel);
}
void NSButton::setState(NSInteger state) {
  forwardToCell<void>("setState:"_sel, state);
}
BOOL NSButton::allowsMixedState() {
  return forwardToCell<BOOL>("allowsMixedState"_sel);
}
void NSButton::setAllowsMixedState(BOOL allows) {
  forwardToCell<void>("setAllowsMixedState:"_sel, allows);
}
void NSButton::setNextState() {
  forwardToCell<void>("setNextState"_sel);
}
id NSButton::keyEquivalent() {
  return forwardToCell<id>("keyEquivalent"_sel);
}
void NSButton::setKeyEquivalent(id key) {
  forwardToCell<void>("setKeyEquivalent:"_sel, key);
}
NSUInteger NSButton::keyEquivalentModifierMask() {
  return forwardToCell<NSUInteger>("keyEquivalentModifierMask"_sel);
}
void NSButton::setKeyEquivalentModifierMask(NSUInteger mask) {
  forwardToCell<void>("setKeyEquivalentModifierMask:"_sel, mask);
}

void NSButton::performClick(id) {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel)) return;
  rt::msg<void>(this, "setNextState"_sel);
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
    if (cell && cell->isRadio() && cell->action() == own->action())
      rt::msg<void>(cell, "setState:"_sel, NSInteger{NSOffState});
  }
}

DEFERRO_IMPLEMENT(NSButton, NSControl) {
  c.classMethod<&NSButton::cellClass>("cellClass");
  c.method<&NSButton::title>("title")
      .method<&NSButton::setTitle>("setTitle:")
      .method<&NSButton::alternateTitle>("alternateTitle")
      .method<&NSButton::setAlternateTitle>("setAlternateTitle:")
      .method<&NSButton::image>("image")
      .method<&NSButton::setImage>("setImage:")
      .method<&NSButton::alternateImage>("alternateImage")
      .method<&NSButton::setAlternateImage>("setAlternateImage:")
      .method<&NSButton::imagePosition>("imagePosition")
      .method<&NSButton::setImagePosition>("setImagePosition:")
      .method<&NSButton::bezelStyle>("bezelStyle")
      .method<&NSButton::setBezelStyle>("setBezelStyle:")
      .method<&NSButton::isBordered>("isBordered")
      .method<&NSButton::setBordered>("setBordered:")
      .method<&NSButton::setButtonType>("setButtonType:")
      .method<&NSButton::state>("state")
      .method<&NSButton::setState>("setState:")
      .method<&NSButton::allowsMixedState>("allowsMixedState")
      .method<&NSButton::setAllowsMixedState>("setAllowsMixedState:")
      .method<&NSButton::setNextState>("setNextState")
      .method<&NSButton::keyEquivalent>("keyEquivalent")
      .method<&NSButton::setKeyEquivalent>("setKeyEquivalent:")
      .method<&NSButton::keyEquivalentModifierMask>("keyEquivalentModifierMask")
      .method<&NSButton::setKeyEquivalentModifierMask>("setKeyEquivalentModifierMask:")
      .method<&NSButton::performClick>("performClick:");
}
