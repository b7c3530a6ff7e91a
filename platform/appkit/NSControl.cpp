#include "platform/appkit/NSControl.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSApplication.h"
#include "platform/foundation/NSString.h"

Class NSControl::cellClass(Class, SEL) {
  return NSActionCell::classObject();
}

NSControl::~NSControl() {
  // A cell that outlives its control must not point at it.
  if (cell_ && cell_->controlView() == this) cell_->setControlView(nil);
}

id NSControl::initWithFrame(NSRect frame) {
  if (!rt::msgSuper<id>(this, NSControl::classObject(), "initWithFrame:"_sel, frame)) return nil;
  Class cls = rt::msg<Class>(isa, "cellClass"_sel);
  if (cls) setCell(rt::adopt(rt::msg<NSCell*>(cls, "new"_sel)));
  return this;
}

void NSControl::setCell(NSCell* cell) {
  if (cell_ && cell_ != cell && cell_->controlView() == this) cell_->setControlView(nil);
  cell_ = cell;
  rt::msg<void>(cell, "setControlView:"_sel, static_cast<id>(this));
}

namespace {

id valueCell(NSControl* control) {
  return rt::msg<id>(control, "selectedCell"_sel);
}

}  // namespace

id NSControl::objectValue() {
  return rt::msg<id>(valueCell(this), "objectValue"_sel);
}
void NSControl::setObjectValue(id value) {
  rt::msg<void>(valueCell(this), "setObjectValue:"_sel, value);
}
id NSControl::stringValue() {
  return rt::msg<id>(valueCell(this), "stringValue"_sel);
}
void NSControl::setStringValue(id string) {
  rt::msg<void>(valueCell(this), "setStringValue:"_sel, string);
}
NSInteger NSControl::integerValue() {
  return rt::msg<NSInteger>(valueCell(this), "integerValue"_sel);
}
int NSControl::intValue() {
  return rt::msg<int>(valueCell(this), "intValue"_sel);
}
double NSControl::doubleValue() {
  return rt::msg<double>(valueCell(this), "doubleValue"_sel);
}
void NSControl::setIntegerValue(NSInteger value) {
  rt::msg<void>(valueCell(this), "setIntegerValue:"_sel, value);
}
void NSControl::setIntValue(int value) {
  rt::msg<void>(valueCell(this), "setIntValue:"_sel, value);
}
void NSControl::setDoubleValue(double value) {
  rt::msg<void>(valueCell(this), "setDoubleValue:"_sel, value);
}

id NSControl::formatter() {
  return forwardToCell<id>("formatter"_sel);
}
void NSControl::setFormatter(id formatter) {
  forwardToCell<void>("setFormatter:"_sel, formatter);
}
id NSControl::font() {
  return forwardToCell<id>("font"_sel);
}
void NSControl::setFont(id font) {
  forwardToCell<void>("setFont:"_sel, font);
}
NSTextAlignment NSControl::alignment() {
  return forwardToCell<NSTextAlignment>("alignment"_sel);
}
void NSControl::setAlignment(NSTextAlignment alignment) {
  forwardToCell<void>("setAlignment:"_sel, alignment);
}
BOOL NSControl::acceptsFirstResponder() {
  return rt::msg<BOOL>(this, "isEnabled"_sel);
}
BOOL NSControl::isEnabled() {
  return rt::msg<BOOL>(cell_.get(), "isEnabled"_sel);
}
void NSControl::setEnabled(BOOL enabled) {
  appkit::announcedChange(this, "enabled"_ns,
                          [&] { rt::msg<void>(cell_.get(), "setEnabled:"_sel, enabled); });
}
id NSControl::target() {
  return rt::msg<id>(cell_.get(), "target"_sel);
}
void NSControl::setTarget(id target) {
  rt::msg<void>(cell_.get(), "setTarget:"_sel, target);
}
SEL NSControl::action() {
  return rt::msg<SEL>(cell_.get(), "action"_sel);
}
void NSControl::setAction(SEL action) {
  rt::msg<void>(cell_.get(), "setAction:"_sel, action);
}
NSInteger NSControl::tag() {
  return rt::msg<NSInteger>(cell_.get(), "tag"_sel);
}
void NSControl::setTag(NSInteger tag) {
  rt::msg<void>(cell_.get(), "setTag:"_sel, tag);
}

BOOL NSControl::sendActionTo(SEL action, id target) {
  if (!action) return NO;
  return rt::msg<BOOL>(NSApplication::shared(), "sendAction:to:from:"_sel, action, target,
                       static_cast<id>(this));
}

void NSControl::performClick(id) {
  if (rt::msg<BOOL>(this, "isEnabled"_sel)) finishUserEdit({});
}

void NSControl::didEditBindings(std::initializer_list<id> bindings) {
  if (rt::respondsTo(isa, "_didEditValueForBinding:"_sel))
    for (id binding : bindings) rt::msg<void>(this, "_didEditValueForBinding:"_sel, binding);
}

void NSControl::finishUserEdit(std::initializer_list<id> bindings) {
  didEditBindings(bindings);
  rt::msg<BOOL>(this, "sendAction:to:"_sel, rt::msg<SEL>(this, "action"_sel),
                rt::msg<id>(this, "target"_sel));
}

DEFERRO_IMPLEMENT(NSControl, NSView) {
  c.classMethod<&NSControl::cellClass>("cellClass");
  c.method<&NSControl::initWithFrame>("initWithFrame:")
      .method<&NSControl::cell>("cell")
      .method<&NSControl::setCell>("setCell:")
      .method<&NSControl::selectedCell>("selectedCell")
      .method<&NSControl::objectValue>("objectValue")
      .method<&NSControl::setObjectValue>("setObjectValue:")
      .method<&NSControl::stringValue>("stringValue")
      .method<&NSControl::setStringValue>("setStringValue:")
      .method<&NSControl::integerValue>("integerValue")
      .method<&NSControl::intValue>("intValue")
      .method<&NSControl::doubleValue>("doubleValue")
      .method<&NSControl::setIntegerValue>("setIntegerValue:")
      .method<&NSControl::setIntValue>("setIntValue:")
      .method<&NSControl::setDoubleValue>("setDoubleValue:")
      .method<&NSControl::formatter>("formatter")
      .method<&NSControl::setFormatter>("setFormatter:")
      .method<&NSControl::font>("font")
      .method<&NSControl::setFont>("setFont:")
      .method<&NSControl::alignment>("alignment")
      .method<&NSControl::setAlignment>("setAlignment:")
      .method<&NSControl::acceptsFirstResponder>("acceptsFirstResponder")
      .method<&NSControl::isEnabled>("isEnabled")
      .method<&NSControl::setEnabled>("setEnabled:")
      .method<&NSControl::target>("target")
      .method<&NSControl::setTarget>("setTarget:")
      .method<&NSControl::action>("action")
      .method<&NSControl::setAction>("setAction:")
      .method<&NSControl::tag>("tag")
      .method<&NSControl::setTag>("setTag:")
      .method<&NSControl::sendActionTo>("sendAction:to:")
      .method<&NSControl::performClick>("performClick:")
      .method<&NSControl::sizeToFit>("sizeToFit");
}
