// The grouping box of the plug-in's windows: a rounded rectangle filled with a vertical
// gradient or a flat colour and outlined, its title in white on a tab in the top-left corner or
// on a bar across the top. It draws itself whole; the box's own border and title styles are not
// used. Boxes come from the plug-in's nibs, and every nib box starts with the look below.
#pragma once

#include "platform/appkit/NSBox.h"  // borderColor, setBorderColor:
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSTextFieldCell.h"  // backgroundColor, setBackgroundColor:
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/runtime/Messaging.h"
#include "platform/runtime/Objc.h"

struct NSBezierPath;

struct VTDFRoundedBox : NSBox {
  DEFERRO_OBJECT(VTDFRoundedBox, NSBox);

  id initWithFrame(NSRect frame);
  // Every field back to its default, through the setters: a nib's colours and flags do not
  // survive awakeFromNib, only its title does.
  void setDefaults();
  void awakeFromNib();
  // The outline and the tab depend on the whole size, so a live resize redraws everything.
  BOOL preservesContentDuringLiveResize() const { return NO; }
  void drawRect(NSRect dirtyRect);
  // The title bar or tab over `rect` (the outline rectangle) for the title drawn in
  // `titleRect`: a tab when at least 20 points of the width are left beside the title.
  NSBezierPath* titlePathWithinRect(NSRect rect, float radius, NSRect titleRect);
  void setTitle(id title);

  // Half a border inside the bounds, widened to whole-number edges, then moved by half a point.
  NSRect outlineRect() const;
  // The rounded outline that drawRect: fills and strokes, for the current bounds.
  rt::Ref<NSBezierPath> outlinePath() const;
  // Where drawRect: puts the title text, from its measured size.
  NSRect titleRect() const;

  BOOL drawsFullTitleBar() const { return drawsFullTitleBar_; }
  void setDrawsFullTitleBar(BOOL full);
  BOOL selected() const { return selected_; }
  void setSelected(BOOL selected);
  BOOL drawsGradientBackground() const { return drawsGradientBackground_; }
  void setDrawsGradientBackground(BOOL gradient);
  id borderColor() const;
  void setBorderColor(id color);
  NSColor* titleColor() const { return titleColor_.get(); }
  void setTitleColor(NSColor* color);
  NSColor* gradientStartColor() const { return gradientStartColor_.get(); }
  void setGradientStartColor(NSColor* color);
  NSColor* gradientEndColor() const { return gradientEndColor_.get(); }
  void setGradientEndColor(NSColor* color);
  id backgroundColor() const;
  void setBackgroundColor(id color);

  // The stored fields, in this order, reachable by key-value coding under their names without
  // the underscore; the border width and the title attributes have no accessors.
  float borderWidth_ = 2.0f;
  rt::Ref<NSColor> borderColor_;
  rt::Ref<NSColor> titleColor_;
  rt::Ref<NSColor> gradientStartColor_;
  rt::Ref<NSColor> gradientEndColor_;
  rt::Ref<NSColor> backgroundColor_;
  rt::Ref<NSMutableDictionary> titleAttrs_;
  BOOL drawsFullTitleBar_ = NO;
  BOOL selected_ = NO;
  BOOL drawsGradientBackground_ = YES;

 private:
  void redisplay();
  NSColor* lineColor() const;
};

namespace sel {
inline constexpr rt::Selector<"drawsFullTitleBar", BOOL()> drawsFullTitleBar;
inline constexpr rt::Selector<"drawsGradientBackground", BOOL()> drawsGradientBackground;
inline constexpr rt::Selector<"gradientEndColor", NSColor*()> gradientEndColor;
inline constexpr rt::Selector<"gradientStartColor", NSColor*()> gradientStartColor;
inline constexpr rt::Selector<"preservesContentDuringLiveResize", BOOL()>
    preservesContentDuringLiveResize;
inline constexpr rt::Selector<"selected", BOOL()> selected;
inline constexpr rt::Selector<"setDefaults", void()> setDefaults;
inline constexpr rt::Selector<"setDrawsFullTitleBar:", void(BOOL)> setDrawsFullTitleBar;
inline constexpr rt::Selector<"setDrawsGradientBackground:", void(BOOL)> setDrawsGradientBackground;
inline constexpr rt::Selector<"setGradientEndColor:", void(NSColor*)> setGradientEndColor;
inline constexpr rt::Selector<"setGradientStartColor:", void(NSColor*)> setGradientStartColor;
inline constexpr rt::Selector<"setSelected:", void(BOOL)> setSelected;
inline constexpr rt::Selector<"setTitleColor:", void(NSColor*)> setTitleColor;
inline constexpr rt::Selector<"titleColor", NSColor*()> titleColor;
inline constexpr rt::Selector<"titlePathWithinRect:cornerRadius:titleRect:",
                              NSBezierPath*(NSRect, float, NSRect)>
    titlePathWithinRect_cornerRadius_titleRect;
}  // namespace sel
