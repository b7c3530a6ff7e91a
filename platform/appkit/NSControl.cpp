/*
 * A view that leaves its value, look, target and action to a cell and adds what needs a view: a
 * frame, the focus and the sending of actions. Control and cell point at each other, and setCell
 * and the destructor keep the cell's side right. A finished edit first informs the bindings and
 * then sends the action through the application.
 */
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

// A subclass overrides this class method to start with another kind of cell.
Class NSControl::cellClass(Class, SEL) {
  return NSActionCell::classObject();
}

// A cell that has since been given to another view keeps its new pointer.
NSControl::~NSControl() {
  // A cell that outlives its control must not point at it.
  if (cell_ && cell_->controlView() == this) cell_->setControlView(nil);
}

id NSControl::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, NSControl::classObject(), frame)) return nil;
  // Asked of isa, so a subclass's answer counts. With a nil class the control starts without a
  // cell.
  Class cls = sel::cellClass(isa);
  if (cls) setCell(rt::make<NSCell>(cls));
  return this;
}

void NSControl::setCell(NSCell* cell) {
  // Done before the assignment, which may release the old cell. Setting the same cell again skips
  // this step.
  if (cell_ && cell_ != cell && cell_->controlView() == this) cell_->setControlView(nil);
  cell_ = cell;
  sel::setControlView(cell, static_cast<id>(this));
}

BOOL NSControl::acceptsFirstResponder() {
  return sel::isEnabled(this);
}
// The flag lives in the cell, but the change is made inside an announcement for the key "enabled"
// on the control.
void NSControl::setEnabled(BOOL enabled) {
  appkit::announcedChange(this, "enabled"_ns, [&] { sel::setEnabled(cell_.get(), enabled); });
}

// Without an action the application is not asked and the answer is NO. A nil target is passed on
// as it is.
BOOL NSControl::sendActionTo(SEL action, id target) {
  if (!action) return NO;
  return sel::sendAction_to_from(NSApplication::shared(), action, target, static_cast<id>(this));
}

// A disabled control ignores the click. The list is empty because a click by itself edits no bound
// value, so only the action is sent.
void NSControl::performClick(id) {
  if (sel::isEnabled(this)) finishUserEdit({});
}

// A cell that does not answer cellSize leaves the frame alone. Otherwise only the size changes and
// the origin stays.
void NSControl::sizeToFit() {
  if (!sel::cellSize.isAnsweredBy(cell_.get())) return;
  NSRect frame = sel::frame(this);
  frame.size = sel::cellSize(cell_.get());
  sel::setFrame(this, frame);
}

void NSControl::didEditBindings(std::initializer_list<id> bindings) {
  if (rt::respondsTo(isa, sel::_didEditValueForBinding.sel()))
    for (id binding : bindings) sel::_didEditValueForBinding(this, binding);
}

// The bindings come first, so they have been told of the edit by the time the action's receiver
// runs.
void NSControl::finishUserEdit(std::initializer_list<id> bindings) {
  didEditBindings(bindings);
  sel::sendAction_to(this, sel::action(this), sel::target(this));
}

// The rectangle to redraw is ignored; the cell is given the whole bounds each time.
void NSControl::drawRect(NSRect) {
  sel::drawWithFrame_inView(cell_.get(), sel::bounds(this), this);
}

DEFERRO_IMPLEMENT(NSControl, NSView) {
  c.classMethod<&NSControl::cellClass>(sel::cellClass);
  c.method<&NSControl::initWithFrame>(sel::initWithFrame)
      .method<&NSControl::cell>(sel::cell)
      .method<&NSControl::setCell>(sel::setCell)
      .method<&NSControl::selectedCell>(sel::selectedCell)
      .method<&NSControl::acceptsFirstResponder>(sel::acceptsFirstResponder)
      .method<&NSControl::setEnabled>(sel::setEnabled)
      .method<&NSControl::sendActionTo>(sel::sendAction_to)
      .method<&NSControl::performClick>(sel::performClick)
      .method<&NSControl::sizeToFit>(sel::sizeToFit);
  c.method<&NSControl::drawRect>(sel::drawRect);
  // A matrix reads and writes the value of its selected cell, but keeps one target and action.
  appkit::forwardToValueCell<sel::objectValue, sel::setObjectValue>(c);
  appkit::forwardToValueCell<sel::stringValue, sel::setStringValue>(c);
  appkit::forwardToValueCell<sel::integerValue, sel::setIntegerValue>(c);
  appkit::forwardToValueCell<sel::intValue, sel::setIntValue>(c);
  appkit::forwardToValueCell<sel::doubleValue, sel::setDoubleValue>(c);
  appkit::forwardToCell<sel::formatter, sel::setFormatter>(c);
  appkit::forwardToCell<sel::font, sel::setFont>(c);
  appkit::forwardToCell<sel::alignment, sel::setAlignment>(c);
  // Only the getter is forwarded, because setEnabled above has to announce the change.
  appkit::forwardToCell<sel::isEnabled>(c);
  appkit::forwardToCell<sel::target, sel::setTarget>(c);
  // With a plain NSCell the action stays null whatever is set, so sendActionTo answers NO; an
  // action cell is needed to send one.
  appkit::forwardToCell<sel::action, sel::setAction>(c);
  appkit::forwardToCell<sel::tag, sel::setTag>(c);
}
