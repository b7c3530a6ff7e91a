// A view that a person acts on: it keeps its state in a cell and sends its action to its target
// when a person uses it. The `_user…` methods of controls are what a person does (a click, a
// pick, typing); the UI driver calls them, and they go through the same setters, binding
// write-back and action sending as the real thing.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSView.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Messaging.h"

struct NSControl : NSView {
  DEFERRO_OBJECT(NSControl, NSView);
  ~NSControl() override;

  // The class of the cell that initWithFrame: makes; subclasses answer their own.
  static Class cellClass(Class self, SEL);

  id initWithFrame(NSRect frame);

  NSCell* cell() const { return cell_.get(); }
  void setCell(NSCell* cell);
  // The cell that values are read from and written to; a matrix answers its selected cell.
  id selectedCell() const { return cell_.get(); }

  // The value (objectValue, stringValue, the numbers and their setters) is forwarded to
  // selectedCell; isEnabled, the formatter, font, alignment, target, action and tag to the cell
  // (forwardToValueCell and forwardToCell, below).

  // An enabled control can take the keyboard.
  BOOL acceptsFirstResponder();
  // Observers of "enabled" hear of the change, as views that follow the control need.
  void setEnabled(BOOL enabled);

  // Sends `action` from this control through the application, so that a nil target finds its
  // receiver in the responder chain. NO when nothing received it.
  BOOL sendActionTo(SEL action, id target);
  // A click without a pointer: sends the control's action when it is enabled.
  void performClick(id sender);
  // Gives the control the size its cell needs to show all it holds (cellSize), keeping the
  // origin; a control whose cell knows no such size stays as it is.
  void sizeToFit();
  // The cell draws the control, in its bounds.
  void drawRect(NSRect dirtyRect);

  // After a person changed the control's value: lets every binding of the named kinds carry it
  // to the bound object (sent as _didEditValueForBinding:, answered where bindings live).
  void didEditBindings(std::initializer_list<id> bindings);
  // The same, then the control's action goes out.
  void finishUserEdit(std::initializer_list<id> bindings);

 private:
  rt::Ref<NSCell> cell_;
};

struct NSCell;

namespace sel {
inline constexpr rt::Selector<"cell", NSCell*()> cell;
inline constexpr rt::Selector<"cellClass", Class()> cellClass;
inline constexpr rt::Selector<"performClick:", void(id)> performClick;
inline constexpr rt::Selector<"selectedCell", id()> selectedCell;
inline constexpr rt::Selector<"sendAction:to:", BOOL(SEL, id)> sendAction_to;
inline constexpr rt::Selector<"setCell:", void(NSCell*)> setCell;
inline constexpr rt::Selector<"sizeToFit", void()> sizeToFit;
}  // namespace sel

namespace appkit {

namespace detail {

// Where a forwarded message goes: the control's own cell, or the cell its value is read from
// and written to (a matrix's selected cell).
struct OwnCell {
  static id of(NSControl* control) { return control->cell(); }
};
struct ValueCell {
  static id of(NSControl* control) { return sel::selectedCell(control); }
};

template <class Control, class Target, auto Declaration,
          class Signature = typename std::remove_cvref_t<decltype(Declaration)>::signature>
struct CellForwarder;

template <class Control, class Target, auto Declaration, class R, class... A>
struct CellForwarder<Control, Target, Declaration, R(A...)> {
  // Written against the control's own layout, as its own method would be, so that exchanges
  // and re-basing judge it as they judged that method.
  static R send(Control* self, SEL, A... args) { return Declaration(Target::of(self), args...); }
};

template <class Target, auto... Declarations, class Control>
void registerForwarders(rt::ClassBuilder<Control>& c) {
  static_assert(std::is_base_of_v<NSControl, Control>, "only a control has a cell to forward to");
  (c.template method<&CellForwarder<Control, Target, Declarations>::send>(Declarations), ...);
}

}  // namespace detail

// Registers on the control's class, for each declared selector, a method that sends the same
// selector with the same arguments to the control's cell: how a control's own properties reach
// the state it keeps there, declared once per property.
//
//   appkit::forwardToCell<sel::title, sel::setTitle>(c);
template <auto... Declarations, class Control>
void forwardToCell(rt::ClassBuilder<Control>& c) {
  detail::registerForwarders<detail::OwnCell, Declarations...>(c);
}

// The same for the value, which goes to `selectedCell` (asked by message, so a matrix answers
// its selected cell).
template <auto... Declarations, class Control>
void forwardToValueCell(rt::ClassBuilder<Control>& c) {
  detail::registerForwarders<detail::ValueCell, Declarations...>(c);
}

}  // namespace appkit
