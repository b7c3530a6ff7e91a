// A titled frame that groups the views inside it; they live in its content view.
#pragma once

#include "platform/appkit/NSView.h"
#include "platform/runtime/Messaging.h"

enum NSBoxType : NSUInteger {
  NSBoxPrimary = 0,
  NSBoxSecondary = 1,
  NSBoxSeparator = 2,
  NSBoxOldStyle = 3,
  NSBoxCustom = 4,
};

enum NSBorderType : NSUInteger {
  NSNoBorder = 0,
  NSLineBorder = 1,
  NSBezelBorder = 2,
  NSGrooveBorder = 3,
};

enum NSTitlePosition : NSUInteger {
  NSNoTitle = 0,
  NSAboveTop = 1,
  NSAtTop = 2,
  NSBelowTop = 3,
  NSAboveBottom = 4,
  NSAtBottom = 5,
  NSBelowBottom = 6,
};

struct NSBox : NSView {
  DEFERRO_OBJECT(NSBox, NSView);

  // A new box has an empty content view filling it, and the title "Title".
  id initWithFrame(NSRect frame);

  id title() const { return title_.get(); }
  void setTitle(id title);
  id titleFont() const { return titleFont_.get(); }
  void setTitleFont(id font) { titleFont_ = font; }
  NSTitlePosition titlePosition() const { return titlePosition_; }
  void setTitlePosition(NSTitlePosition position) { titlePosition_ = position; }
  NSBoxType boxType() const { return boxType_; }
  void setBoxType(NSBoxType type) { boxType_ = type; }
  NSBorderType borderType() const { return borderType_; }
  void setBorderType(NSBorderType type) { borderType_ = type; }
  BOOL isTransparent() const { return transparent_; }
  void setTransparent(BOOL transparent) { transparent_ = transparent; }
  NSSize contentViewMargins() const { return contentViewMargins_; }
  void setContentViewMargins(NSSize margins) { contentViewMargins_ = margins; }
  id fillColor() const { return fillColor_.get(); }
  void setFillColor(id color) { fillColor_ = color; }
  id borderColor() const { return borderColor_.get(); }
  void setBorderColor(id color) { borderColor_ = color; }

  // The platform's own look: the title in the small system font above a light, rounded border
  // (a line for a separator, the fill and border colours for a custom box, nothing for a
  // transparent one). A subclass that draws its own box replaces this whole.
  void drawRect(NSRect dirty);

  NSView* contentView() const { return contentView_.get(); }
  // The new content view takes the old one's place among the box's subviews.
  void setContentView(NSView* view);

 private:
  rt::Ref<NSObject> title_;
  rt::Ref<NSObject> titleFont_;
  rt::Ref<NSObject> fillColor_;
  rt::Ref<NSObject> borderColor_;
  rt::Ref<NSView> contentView_;
  NSSize contentViewMargins_{5, 5};
  NSTitlePosition titlePosition_ = NSAtTop;
  NSBoxType boxType_ = NSBoxPrimary;
  NSBorderType borderType_ = NSBezelBorder;
  BOOL transparent_ = NO;
};

namespace sel {
inline constexpr rt::Selector<"borderColor", id()> borderColor;
inline constexpr rt::Selector<"borderType", NSBorderType()> borderType;
inline constexpr rt::Selector<"boxType", NSBoxType()> boxType;
inline constexpr rt::Selector<"contentViewMargins", NSSize()> contentViewMargins;
inline constexpr rt::Selector<"fillColor", id()> fillColor;
inline constexpr rt::Selector<"isTransparent", BOOL()> isTransparent;
inline constexpr rt::Selector<"setBorderColor:", void(id)> setBorderColor;
inline constexpr rt::Selector<"setBorderType:", void(NSBorderType)> setBorderType;
inline constexpr rt::Selector<"setBoxType:", void(NSBoxType)> setBoxType;
inline constexpr rt::Selector<"setContentViewMargins:", void(NSSize)> setContentViewMargins;
inline constexpr rt::Selector<"setFillColor:", void(id)> setFillColor;
inline constexpr rt::Selector<"setTitleFont:", void(id)> setTitleFont;
inline constexpr rt::Selector<"setTitlePosition:", void(NSTitlePosition)> setTitlePosition;
inline constexpr rt::Selector<"setTransparent:", void(BOOL)> setTransparent;
inline constexpr rt::Selector<"titleFont", id()> titleFont;
inline constexpr rt::Selector<"titlePosition", NSTitlePosition()> titlePosition;
}  // namespace sel
