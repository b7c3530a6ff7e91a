// The cell of a text field or label: its text, and the grey hint shown while it is empty.
#pragma once

#include "platform/appkit/NSActionCell.h"
#include "platform/runtime/Messaging.h"

struct NSTextFieldCell : NSActionCell {
  DEFERRO_OBJECT(NSTextFieldCell, NSActionCell);

  id placeholderString() const { return placeholderString_.get(); }
  void setPlaceholderString(id placeholder);
  id textColor() const { return textColor_.get(); }
  void setTextColor(id color) { textColor_ = color; }
  id backgroundColor() const { return backgroundColor_.get(); }
  void setBackgroundColor(id color) { backgroundColor_ = color; }
  BOOL isSelectable() const { return selectable_; }
  void setSelectable(BOOL selectable) { selectable_ = selectable; }
  BOOL drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(BOOL draws) { drawsBackground_ = draws; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  rt::Ref<NSObject> placeholderString_;
  rt::Ref<NSObject> textColor_;
  rt::Ref<NSObject> backgroundColor_;
  BOOL selectable_ = NO;
  BOOL drawsBackground_ = NO;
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
