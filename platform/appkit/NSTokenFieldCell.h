// The cell of a token field: its value is an array of tokens (strings), shown as text joined
// by commas; typed text is split at the commas into tokens.
#pragma once

#include "platform/appkit/NSTextFieldCell.h"
#include "platform/runtime/Messaging.h"

enum NSTokenStyle : NSUInteger {
  NSDefaultTokenStyle = 0,
  NSPlainTextTokenStyle = 1,
  NSRoundedTokenStyle = 2,
};

struct NSTokenFieldCell : NSTextFieldCell {
  DEFERRO_OBJECT(NSTokenFieldCell, NSTextFieldCell);

  id stringValue();
  void setStringValue(id string);
  NSTokenStyle tokenStyle() const { return own_.tokenStyle; }
  void setTokenStyle(NSTokenStyle style) { own_.tokenStyle = style; }

  // Each token in a light blue rounded lozenge, side by side; plain text tokens, and a value
  // that is text, as a text field shows them.
  void drawInteriorWithFrameInView(NSRect frame, id view);

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    NSTokenStyle tokenStyle = NSDefaultTokenStyle;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"setTokenStyle:", void(NSTokenStyle)> setTokenStyle;
inline constexpr rt::Selector<"tokenStyle", NSTokenStyle()> tokenStyle;
}  // namespace sel
