#include "platform/appkit/NSTextField.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSString.h"

Class NSTextField::cellClass(Class, SEL) {
  return NSTextFieldCell::classObject();
}

id NSTextField::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, NSTextField::classObject(), frame)) return nil;
  setEditable(YES);
  setSelectable(YES);
  setBezeled(YES);
  setDrawsBackground(YES);
  return this;
}

BOOL NSTextField::acceptsFirstResponder() {
  return sel::isEnabled(this) && (sel::isEditable(this) || sel::isSelectable(this));
}

id NSTextField::placeholderString() {
  return forwardToCell<id>(sel::placeholderString.sel());
}
void NSTextField::setPlaceholderString(id placeholder) {
  forwardToCell<void>(sel::setPlaceholderString.sel(), placeholder);
}
id NSTextField::textColor() {
  return forwardToCell<id>(sel::textColor.sel());
}
void NSTextField::setTextColor(id color) {
  forwardToCell<void>(sel::setTextColor.sel(), color);
}
id NSTextField::backgroundColor() {
  return forwardToCell<id>(sel::backgroundColor.sel());
}
void NSTextField::setBackgroundColor(id color) {
  forwardToCell<void>(sel::setBackgroundColor.sel(), color);
}
BOOL NSTextField::isEditable() {
  return forwardToCell<BOOL>(sel::isEditable.sel());
}
void NSTextField::setEditable(BOOL editable) {
  forwardToCell<void>(sel::setEditable.sel(), editable);
}
BOOL NSTextField::isSelectable() {
  return forwardToCell<BOOL>(sel::isSelectable.sel());
}
void NSTextField::setSelectable(BOOL selectable) {
  forwardToCell<void>(sel::setSelectable.sel(), selectable);
}
BOOL NSTextField::isBezeled() {
  return forwardToCell<BOOL>(sel::isBezeled.sel());
}
void NSTextField::setBezeled(BOOL bezeled) {
  forwardToCell<void>(sel::setBezeled.sel(), bezeled);
}
BOOL NSTextField::isBordered() {
  return forwardToCell<BOOL>(sel::isBordered.sel());
}
void NSTextField::setBordered(BOOL bordered) {
  forwardToCell<void>(sel::setBordered.sel(), bordered);
}
BOOL NSTextField::drawsBackground() {
  return forwardToCell<BOOL>(sel::drawsBackground.sel());
}
void NSTextField::setDrawsBackground(BOOL draws) {
  forwardToCell<void>(sel::setDrawsBackground.sel(), draws);
}

BOOL NSTextField::userTypeString(id text) {
  if (!sel::isEnabled(this) || !sel::isEditable(this)) return NO;
  id value = nil;
  if (cell() && !cell()->valueForText(text, &value)) return NO;
  sel::setStringValue(this, text);
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSTextField, NSControl) {
  c.classMethod<&NSTextField::cellClass>(sel::cellClass);
  c.method<&NSTextField::initWithFrame>(sel::initWithFrame)
      .method<&NSTextField::acceptsFirstResponder>(sel::acceptsFirstResponder)
      .method<&NSTextField::placeholderString>(sel::placeholderString)
      .method<&NSTextField::setPlaceholderString>(sel::setPlaceholderString)
      .method<&NSTextField::textColor>(sel::textColor)
      .method<&NSTextField::setTextColor>(sel::setTextColor)
      .method<&NSTextField::backgroundColor>(sel::backgroundColor)
      .method<&NSTextField::setBackgroundColor>(sel::setBackgroundColor)
      .method<&NSTextField::isEditable>(sel::isEditable)
      .method<&NSTextField::setEditable>(sel::setEditable)
      .method<&NSTextField::isSelectable>(sel::isSelectable)
      .method<&NSTextField::setSelectable>(sel::setSelectable)
      .method<&NSTextField::isBezeled>(sel::isBezeled)
      .method<&NSTextField::setBezeled>(sel::setBezeled)
      .method<&NSTextField::isBordered>(sel::isBordered)
      .method<&NSTextField::setBordered>(sel::setBordered)
      .method<&NSTextField::drawsBackground>(sel::drawsBackground)
      .method<&NSTextField::setDrawsBackground>(sel::setDrawsBackground)
      .method<&NSTextField::delegate>(sel::delegate)
      .method<&NSTextField::setDelegate>(sel::setDelegate)
      .method<&NSTextField::userTypeString>(sel::_userTypeString);
}
