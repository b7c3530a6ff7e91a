#include "platform/appkit/NSControl.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

Class NSControl::cellClass(Class, SEL) {
  return NSActionCell::classObject();
}

NSControl::~NSControl() {
  // A cell that outlives its control must not point at it.
  if (cell_ && cell_->controlView() == this) cell_->setControlView(nil);
}

id NSControl::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, NSControl::classObject(), frame)) return nil;
  Class cls = sel::cellClass(isa);
  if (cls) setCell(rt::adopt(rt::cast<NSCell>(sel::new_(cls))));
  return this;
}

void NSControl::setCell(NSCell* cell) {
  if (cell_ && cell_ != cell && cell_->controlView() == this) cell_->setControlView(nil);
  cell_ = cell;
  sel::setControlView(cell, static_cast<id>(this));
}

namespace {

id valueCell(NSControl* control) {
  return sel::selectedCell(control);
}

}  // namespace

id NSControl::objectValue() {
  return sel::objectValue(valueCell(this));
}
void NSControl::setObjectValue(id value) {
  sel::setObjectValue(valueCell(this), value);
}
id NSControl::stringValue() {
  return sel::stringValue(valueCell(this));
}
void NSControl::setStringValue(id string) {
  sel::setStringValue(valueCell(this), string);
}
NSInteger NSControl::integerValue() {
  return sel::integerValue(valueCell(this));
}
int NSControl::intValue() {
  return sel::intValue(valueCell(this));
}
double NSControl::doubleValue() {
  return sel::doubleValue(valueCell(this));
}
void NSControl::setIntegerValue(NSInteger value) {
  sel::setIntegerValue(valueCell(this), value);
}
void NSControl::setIntValue(int value) {
  sel::setIntValue(valueCell(this), value);
}
void NSControl::setDoubleValue(double value) {
  sel::setDoubleValue(valueCell(this), value);
}

id NSControl::formatter() {
  return forwardToCell<id>(sel::formatter.sel());
}
void NSControl::setFormatter(id formatter) {
  forwardToCell<void>(sel::setFormatter.sel(), formatter);
}
id NSControl::font() {
  return forwardToCell<id>(sel::font.sel());
}
void NSControl::setFont(id font) {
  forwardToCell<void>(sel::setFont.sel(), font);
}
NSTextAlignment NSControl::alignment() {
  return forwardToCell<NSTextAlignment>(sel::alignment.sel());
}
void NSControl::setAlignment(NSTextAlignment alignment) {
  forwardToCell<void>(sel::setAlignment.sel(), alignment);
}
BOOL NSControl::acceptsFirstResponder() {
  return sel::isEnabled(this);
}
BOOL NSControl::isEnabled() {
  return sel::isEnabled(cell_.get());
}
void NSControl::setEnabled(BOOL enabled) {
  appkit::announcedChange(this, "enabled"_ns, [&] { sel::setEnabled(cell_.get(), enabled); });
}
id NSControl::target() {
  return sel::target(cell_.get());
}
void NSControl::setTarget(id target) {
  sel::setTarget(cell_.get(), target);
}
SEL NSControl::action() {
  return sel::action(cell_.get());
}
void NSControl::setAction(SEL action) {
  sel::setAction(cell_.get(), action);
}
NSInteger NSControl::tag() {
  return sel::tag(cell_.get());
}
void NSControl::setTag(NSInteger tag) {
  sel::setTag(cell_.get(), tag);
}

BOOL NSControl::sendActionTo(SEL action, id target) {
  if (!action) return NO;
  return sel::sendAction_to_from(NSApplication::shared(), action, target, static_cast<id>(this));
}

void NSControl::performClick(id) {
  if (sel::isEnabled(this)) finishUserEdit({});
}

void NSControl::didEditBindings(std::initializer_list<id> bindings) {
  if (rt::respondsTo(isa, sel::_didEditValueForBinding.sel()))
    for (id binding : bindings) sel::_didEditValueForBinding(this, binding);
}

void NSControl::finishUserEdit(std::initializer_list<id> bindings) {
  didEditBindings(bindings);
  sel::sendAction_to(this, sel::action(this), sel::target(this));
}

DEFERRO_IMPLEMENT(NSControl, NSView) {
  c.classMethod<&NSControl::cellClass>(sel::cellClass);
  c.method<&NSControl::initWithFrame>(sel::initWithFrame)
      .method<&NSControl::cell>(sel::cell)
      .method<&NSControl::setCell>(sel::setCell)
      .method<&NSControl::selectedCell>(sel::selectedCell)
      .method<&NSControl::objectValue>(sel::objectValue)
      .method<&NSControl::setObjectValue>(sel::setObjectValue)
      .method<&NSControl::stringValue>(sel::stringValue)
      .method<&NSControl::setStringValue>(sel::setStringValue)
      .method<&NSControl::integerValue>(sel::integerValue)
      .method<&NSControl::intValue>(sel::intValue)
      .method<&NSControl::doubleValue>(sel::doubleValue)
      .method<&NSControl::setIntegerValue>(sel::setIntegerValue)
      .method<&NSControl::setIntValue>(sel::setIntValue)
      .method<&NSControl::setDoubleValue>(sel::setDoubleValue)
      .method<&NSControl::formatter>(sel::formatter)
      .method<&NSControl::setFormatter>(sel::setFormatter)
      .method<&NSControl::font>(sel::font)
      .method<&NSControl::setFont>(sel::setFont)
      .method<&NSControl::alignment>(sel::alignment)
      .method<&NSControl::setAlignment>(sel::setAlignment)
      .method<&NSControl::acceptsFirstResponder>(sel::acceptsFirstResponder)
      .method<&NSControl::isEnabled>(sel::isEnabled)
      .method<&NSControl::setEnabled>(sel::setEnabled)
      .method<&NSControl::target>(sel::target)
      .method<&NSControl::setTarget>(sel::setTarget)
      .method<&NSControl::action>(sel::action)
      .method<&NSControl::setAction>(sel::setAction)
      .method<&NSControl::tag>(sel::tag)
      .method<&NSControl::setTag>(sel::setTag)
      .method<&NSControl::sendActionTo>(sel::sendAction_to)
      .method<&NSControl::performClick>(sel::performClick)
      .method<&NSControl::sizeToFit>(sel::sizeToFit);
}
