#include "platform/appkit/NSTextField.h"

#include "platform/foundation/NSString.h"

Class NSTextField::cellClass(Class, SEL) {
  return NSTextFieldCell::classObject();
}

id NSTextField::initWithFrame(NSRect frame) {
  if (!rt::msgSuper<id>(this, NSTextField::classObject(), "initWithFrame:"_sel, frame)) return nil;
  setEditable(YES);
  setSelectable(YES);
  setBezeled(YES);
  setDrawsBackground(YES);
  return this;
}

BOOL NSTextField::acceptsFirstResponder() {
  return rt::msg<BOOL>(this, "isEnabled"_sel) &&
         (rt::msg<BOOL>(this, "isEditable"_sel) || rt::msg<BOOL>(this, "isSelectable"_sel));
}

id NSTextField::placeholderString() {
  return forwardToCell<id>("placeholderString"_sel);
}
void NSTextField::setPlaceholderString(id placeholder) {
  forwardToCell<void>("setPlaceholderString:"_sel, placeholder);
}
id NSTextField::textColor() {
  return forwardToCell<id>("textColor"_sel);
}
void NSTextField::setTextColor(id color) {
  forwardToCell<void>("setTextColor:"_sel, color);
}
id NSTextField::backgroundColor() {
  return forwardToCell<id>("backgroundColor"_sel);
}
void NSTextField::setBackgroundColor(id color) {
  forwardToCell<void>("setBackgroundColor:"_sel, color);
}
BOOL NSTextField::isEditable() {
  return forwardToCell<BOOL>("isEditable"_sel);
}
void NSTextField::setEditable(BOOL editable) {
  forwardToCell<void>("setEditable:"_sel, editable);
}
BOOL NSTextField::isSelectable() {
  return forwardToCell<BOOL>("isSelectable"_sel);
}
void NSTextField::setSelectable(BOOL selectable) {
  forwardToCell<void>("setSelectable:"_sel, selectable);
}
BOOL NSTextField::isBezeled() {
  return forwardToCell<BOOL>("isBezeled"_sel);
}
void NSTextField::setBezeled(BOOL bezeled) {
  forwardToCell<void>("setBezeled:"_sel, bezeled);
}
BOOL NSTextField::isBordered() {
  return forwardToCell<BOOL>("isBordered"_sel);
}
void NSTextField::setBordered(BOOL bordered) {
  forwardToCell<void>("setBordered:"_sel, bordered);
}
BOOL NSTextField::drawsBackground() {
  return forwardToCell<BOOL>("drawsBackground"_sel);
}
void NSTextField::setDrawsBackground(BOOL draws) {
  forwardToCell<void>("setDrawsBackground:"_sel, draws);
}

BOOL NSTextField::userTypeString(id text) {
  if (!rt::msg<BOOL>(this, "isEnabled"_sel) || !rt::msg<BOOL>(this, "isEditable"_sel)) return NO;
  id value = nil;
  if (cell() && !cell()->valueForText(text, &value)) return NO;
  rt::msg<void>(this, "setStringValue:"_sel, text);
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSTextField, NSControl) {
  c.classMethod<&NSTextField::cellClass>("cellClass");
  c.method<&NSTextField::initWithFrame>("initWithFrame:")
      .method<&NSTextField::acceptsFirstResponder>("acceptsFirstResponder")
      .method<&NSTextField::placeholderString>("placeholderString")
      .method<&NSTextField::setPlaceholderString>("setPlaceholderString:")
      .method<&NSTextField::textColor>("textColor")
      .method<&NSTextField::setTextColor>("setTextColor:")
      .method<&NSTextField::backgroundColor>("backgroundColor")
      .method<&NSTextField::setBackgroundColor>("setBackgroundColor:")
      .method<&NSTextField::isEditable>("isEditable")
      .method<&NSTextField::setEditable>("setEditable:")
      .method<&NSTextField::isSelectable>("isSelectable")
      .method<&NSTextField::setSelectable>("setSelectable:")
      .method<&NSTextField::isBezeled>("isBezeled")
      .method<&NSTextField::setBezeled>("setBezeled:")
      .method<&NSTextField::isBordered>("isBordered")
      .method<&NSTextField::setBordered>("setBordered:")
      .method<&NSTextField::drawsBackground>("drawsBackground")
      .method<&NSTextField::setDrawsBackground>("setDrawsBackground:")
      .method<&NSTextField::delegate>("delegate")
      .method<&NSTextField::setDelegate>("setDelegate:")
      .method<&NSTextField::userTypeString>("_userTypeString:");
}
