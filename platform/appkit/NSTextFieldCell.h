// The cell of a text field or label: its text, and the grey hint shown while it is empty.
#pragma once

#include "platform/appkit/NSActionCell.h"
#include "platform/runtime/Messaging.h"

struct NSTextFieldCell : NSActionCell {
  DEFERRO_OBJECT(NSTextFieldCell, NSActionCell);

  id placeholderString() const { return own_.placeholderString.get(); }
  void setPlaceholderString(id placeholder);
  id textColor() const { return own_.textColor.get(); }
  void setTextColor(id color) { own_.textColor = color; }
  id backgroundColor() const { return own_.backgroundColor.get(); }
  void setBackgroundColor(id color) { own_.backgroundColor = color; }
  BOOL isSelectable() const { return own_.selectable; }
  void setSelectable(BOOL selectable) { own_.selectable = selectable; }
  BOOL drawsBackground() const { return own_.drawsBackground; }
  void setDrawsBackground(BOOL draws) { own_.drawsBackground = draws; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    rt::Ref<NSObject> placeholderString;
    rt::Ref<NSObject> textColor;
    rt::Ref<NSObject> backgroundColor;
    BOOL selectable = NO;
    BOOL drawsBackground = NO;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"backgroundColor", id()> backgroundColor;
inline constexpr rt::Selector<"drawsBackground", BOOL()> drawsBackground;
inline constexpr rt::Selector<"isSelectable", BOOL()> isSelectable;
inline constexpr rt::Selector<"placeholderString", id()> placeholderString;
inline constexpr rt::Selector<"setBackgroundColor:", void(id)> setBackgroundColor;
inline constexpr rt::Selector<"setDrawsBackground:", void(BOOL)> setDrawsBackground;
inline constexpr rt::Selector<"setPlaceholderString:", void(id)> setPlaceholderString;
inline constexpr rt::Selector<"setSelectable:", void(BOOL)> setSelectable;
inline constexpr rt::Selector<"setTextColor:", void(id)> setTextColor;
inline constexpr rt::Selector<"textColor", id()> textColor;
}  // namespace sel
