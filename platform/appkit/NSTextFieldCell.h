// The cell of a text field or label: its text, plain or with attributes, the colour and font it
// shows plain text in, and the grey hint shown while it is empty.
#pragma once

#include "platform/appkit/AppKitSelectors.h"  // textColor, setTextColor:
#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSMutableParagraphStyle.h"  // the line break modes and their setter
#include "platform/runtime/Messaging.h"

struct NSAttributedString;
struct NSView;

// What a cell is drawn on: a dark background (a selected table row) turns its text white.
enum NSBackgroundStyle : NSInteger {
  NSBackgroundStyleLight = 0,
  NSBackgroundStyleDark = 1,
  NSBackgroundStyleRaised = 2,
  NSBackgroundStyleLowered = 3,
};

struct NSTextFieldCell : NSActionCell {
  DEFERRO_OBJECT(NSTextFieldCell, NSActionCell);

  id placeholderString() const { return own_.placeholderString.get(); }
  void setPlaceholderString(id placeholder);
  // Nil until one is given; plain text is then shown in the control text colour.
  NSColor* textColor() const { return own_.textColor.get(); }
  void setTextColor(NSColor* color) { own_.textColor = color; }
  id backgroundColor() const { return own_.backgroundColor.get(); }
  void setBackgroundColor(id color) { own_.backgroundColor = color; }
  BOOL isSelectable() const { return own_.selectable; }
  void setSelectable(BOOL selectable) { own_.selectable = selectable; }
  BOOL drawsBackground() const { return own_.drawsBackground; }
  void setDrawsBackground(BOOL draws) { own_.drawsBackground = draws; }

  // An attributed value is the cell's object value, and its characters are the string value.
  // A plain value reads as attributed text in the cell's own font (the system font when it has
  // none), colour and alignment.
  NSAttributedString* attributedStringValue();
  void setAttributedStringValue(NSAttributedString* text);
  id stringValue();

  // What a field does with text too long for it; one line that is clipped unless told to
  // truncate, as for a field made in code.
  NSLineBreakMode lineBreakMode() const { return own_.lineBreakMode; }
  void setLineBreakMode(NSLineBreakMode mode) { own_.lineBreakMode = mode; }
  NSBackgroundStyle backgroundStyle() const { return own_.backgroundStyle; }
  void setBackgroundStyle(NSBackgroundStyle style) { own_.backgroundStyle = style; }

  // A bezeled field is a white well with a grey border; a label has neither and shows only its
  // text, in its colour (grey while disabled), aligned as the cell says. An attributed value is
  // drawn with its own attributes; an empty field shows its placeholder in grey.
  void drawWithFrameInView(NSRect frame, id view);
  void drawInteriorWithFrameInView(NSRect frame, id view);
  // The size that shows the whole text (or the placeholder, while empty) in one line.
  NSSize cellSize();
  // The room between the frame and the text: more inside a bezel.
  NSSize textInset() const;

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    rt::Ref<NSObject> placeholderString;
    rt::Ref<NSColor> textColor;
    rt::Ref<NSObject> backgroundColor;
    NSLineBreakMode lineBreakMode = NSLineBreakByClipping;
    NSBackgroundStyle backgroundStyle = NSBackgroundStyleLight;
    BOOL selectable = NO;
    BOOL drawsBackground = NO;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"attributedStringValue", NSAttributedString*()> attributedStringValue;
inline constexpr rt::Selector<"backgroundColor", id()> backgroundColor;
inline constexpr rt::Selector<"backgroundStyle", NSBackgroundStyle()> backgroundStyle;
inline constexpr rt::Selector<"drawsBackground", BOOL()> drawsBackground;
inline constexpr rt::Selector<"isSelectable", BOOL()> isSelectable;
inline constexpr rt::Selector<"placeholderString", id()> placeholderString;
inline constexpr rt::Selector<"setAttributedStringValue:", void(NSAttributedString*)>
    setAttributedStringValue;
inline constexpr rt::Selector<"setBackgroundColor:", void(id)> setBackgroundColor;
inline constexpr rt::Selector<"setBackgroundStyle:", void(NSBackgroundStyle)> setBackgroundStyle;
inline constexpr rt::Selector<"setDrawsBackground:", void(BOOL)> setDrawsBackground;
inline constexpr rt::Selector<"setPlaceholderString:", void(id)> setPlaceholderString;
inline constexpr rt::Selector<"setSelectable:", void(BOOL)> setSelectable;
}  // namespace sel
