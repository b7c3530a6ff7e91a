// A cell that shows an image and nothing a person acts on: it has no target or action.
#pragma once

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/runtime/Messaging.h"

enum NSImageAlignment : NSUInteger {
  NSImageAlignCenter = 0,
  NSImageAlignTop = 1,
  NSImageAlignTopLeft = 2,
  NSImageAlignTopRight = 3,
  NSImageAlignLeft = 4,
  NSImageAlignBottom = 5,
  NSImageAlignBottomLeft = 6,
  NSImageAlignBottomRight = 7,
  NSImageAlignRight = 8,
};

enum NSImageFrameStyle : NSUInteger {
  NSImageFrameNone = 0,
  NSImageFramePhoto = 1,
  NSImageFrameGrayBezel = 2,
  NSImageFrameGroove = 3,
  NSImageFrameButton = 4,
};

struct NSImageCell : NSCell {
  DEFERRO_OBJECT(NSImageCell, NSCell);

  id init();
  // The value of an image cell is its image.
  id objectValue() const { return image(); }
  void setObjectValue(id image) { sel::setImage(this, image); }
  NSImageScaling imageScaling() const { return own_.imageScaling; }
  void setImageScaling(NSImageScaling scaling) { own_.imageScaling = scaling; }
  NSImageAlignment imageAlignment() const { return own_.imageAlignment; }
  void setImageAlignment(NSImageAlignment alignment) { own_.imageAlignment = alignment; }
  NSImageFrameStyle imageFrameStyle() const { return own_.imageFrameStyle; }
  void setImageFrameStyle(NSImageFrameStyle style) { own_.imageFrameStyle = style; }

  // The frame its style asks for (a photo's white mat, a grey bezel, a groove or a button),
  // then the image fitted and placed as the cell says; a template image in the text colour.
  void drawWithFrameInView(NSRect frame, id view);
  void drawInteriorWithFrameInView(NSRect frame, id view);

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    NSImageScaling imageScaling = NSImageScaleProportionallyDown;
    NSImageAlignment imageAlignment = NSImageAlignCenter;
    NSImageFrameStyle imageFrameStyle = NSImageFrameNone;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"imageAlignment", NSImageAlignment()> imageAlignment;
inline constexpr rt::Selector<"imageFrameStyle", NSImageFrameStyle()> imageFrameStyle;
inline constexpr rt::Selector<"setImageAlignment:", void(NSImageAlignment)> setImageAlignment;
inline constexpr rt::Selector<"setImageFrameStyle:", void(NSImageFrameStyle)> setImageFrameStyle;
}  // namespace sel
