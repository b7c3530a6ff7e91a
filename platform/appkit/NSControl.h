// A view that a person acts on: it keeps its state in a cell and sends its action to its target
// when a person uses it. The `_user…` methods of controls are what a person does (a click, a
// pick, typing); the UI driver calls them, and they go through the same setters, binding
// write-back and action sending as the real thing.
#pragma once

#include <initializer_list>

#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSView.h"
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

  id objectValue();
  void setObjectValue(id value);
  id stringValue();
  void setStringValue(id string);
  NSInteger integerValue();
  int intValue();
  double doubleValue();
  void setIntegerValue(NSInteger value);
  void setIntValue(int value);
  void setDoubleValue(double value);

  id formatter();
  void setFormatter(id formatter);
  id font();
  void setFont(id font);
  NSTextAlignment alignment();
  void setAlignment(NSTextAlignment alignment);
  // An enabled control can take the keyboard.
  BOOL acceptsFirstResponder();
  BOOL isEnabled();
  void setEnabled(BOOL enabled);
  id target();
  void setTarget(id target);
  SEL action();
  void setAction(SEL action);
  NSInteger tag();
  void setTag(NSInteger tag);

  // Sends `action` from this control through the application, so that a nil target finds its
  // receiver in the responder chain. NO when nothing received it.
  BOOL sendActionTo(SEL action, id target);
  // A click without a pointer: sends the control's action when it is enabled.
  void performClick(id sender);
  void sizeToFit() {}

  // After a person changed the control's value: lets every binding of the named kinds carry it
  // to the bound object (sent as _didEditValueForBinding:, answered where bindings live).
  void didEditBindings(std::initializer_list<id> bindings);
  // The same, then the control's action goes out.
  void finishUserEdit(std::initializer_list<id> bindings);

  // Sends a message on to the cell: how a control's own properties reach the state it keeps there.
  template <class R, class... A>
  R forwardToCell(SEL sel, A... args) {
    return rt::msg<R>(cell_.get(), sel, args...);
  }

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
