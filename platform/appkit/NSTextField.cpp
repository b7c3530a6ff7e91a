/*
 * A control that leaves its text and look to its cell: the properties bound at the end pass
 * through to an NSTextFieldCell, and the field itself stores just a delegate. A new field sets its
 * editable defaults through those same messages. Typed text is checked first, then stored, then
 * announced.
 */
#include "platform/appkit/NSTextField.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAttributedString.h"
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
  // These four messages are forwarded to the cell, so they have to follow the superclass
  // initializer.
  sel::setEditable(this, YES);
  sel::setSelectable(this, YES);
  sel::setBezeled(this, YES);
  sel::setDrawsBackground(this, YES);
  return this;
}

BOOL NSTextField::acceptsFirstResponder() {
  return sel::isEnabled(this) && (sel::isEditable(this) || sel::isSelectable(this));
}

BOOL NSTextField::userTypeString(id text) {
  if (!sel::isEnabled(this) || !sel::isEditable(this)) return NO;
  id value = nil;
  // The cell judges the text before anything is stored, so a refusal leaves the old value in
  // place. A field without a cell skips this check.
  if (cell() && !cell()->valueForText(text, &value)) return NO;
  sel::setStringValue(this, text);
  // This follows the store, so bindings and the action's receiver read the new text.
  finishUserEdit({"value"_ns});
  return YES;
}

DEFERRO_IMPLEMENT(NSTextField, NSControl) {
  c.classMethod<&NSTextField::cellClass>(sel::cellClass);
  c.method<&NSTextField::initWithFrame>(sel::initWithFrame)
      .method<&NSTextField::acceptsFirstResponder>(sel::acceptsFirstResponder)
      .method<&NSTextField::delegate>(sel::delegate)
      .method<&NSTextField::setDelegate>(sel::setDelegate)
      .method<&NSTextField::userTypeString>(sel::_userTypeString);
  appkit::forwardToCell<sel::placeholderString, sel::setPlaceholderString>(c);
  appkit::forwardToCell<sel::textColor, sel::setTextColor>(c);
  appkit::forwardToValueCell<sel::attributedStringValue, sel::setAttributedStringValue>(c);
  appkit::forwardToCell<sel::backgroundColor, sel::setBackgroundColor>(c);
  appkit::forwardToCell<sel::isEditable, sel::setEditable>(c);
  appkit::forwardToCell<sel::isSelectable, sel::setSelectable>(c);
  appkit::forwardToCell<sel::isBezeled, sel::setBezeled>(c);
  appkit::forwardToCell<sel::isBordered, sel::setBordered>(c);
  appkit::forwardToCell<sel::drawsBackground, sel::setDrawsBackground>(c);
  appkit::forwardToCell<sel::lineBreakMode, sel::setLineBreakMode>(c);
}
