// The cell of a button, a check box or a radio button: its titles and images, how it looks, and
// how a click changes its state.
#pragma once

#include "platform/appkit/NSActionCell.h"
#include "platform/runtime/Messaging.h"

enum NSButtonType : NSUInteger {
  NSMomentaryLightButton = 0,
  NSPushOnPushOffButton = 1,
  NSToggleButton = 2,
  NSSwitchButton = 3,  // a check box
  NSRadioButton = 4,
  NSMomentaryChangeButton = 5,
  NSOnOffButton = 6,
  NSMomentaryPushInButton = 7,
};

enum NSBezelStyle : NSUInteger {
  NSRoundedBezelStyle = 1,
  NSRegularSquareBezelStyle = 2,
  NSThickSquareBezelStyle = 3,
  NSThickerSquareBezelStyle = 4,
  NSDisclosureBezelStyle = 5,
  NSShadowlessSquareBezelStyle = 6,
  NSCircularBezelStyle = 7,
  NSTexturedSquareBezelStyle = 8,
  NSHelpButtonBezelStyle = 9,
  NSSmallSquareBezelStyle = 10,
  NSTexturedRoundedBezelStyle = 11,
  NSRoundRectBezelStyle = 12,
  NSRecessedBezelStyle = 13,
  NSRoundedDisclosureBezelStyle = 14,
  NSInlineBezelStyle = 15,
};

struct NSButtonCell : NSActionCell {
  DEFERRO_OBJECT(NSButtonCell, NSActionCell);

  id init();
  id initTextCell(id title);
  id initImageCell(id image);

  // A button's title is its own; its value is its state.
  id title() const { return title_.get(); }
  void setTitle(id title);
  id alternateTitle() const { return alternateTitle_.get(); }
  void setAlternateTitle(id title);
  id objectValue();
  void setObjectValue(id value);
  void setImage(id image) { image_ = image; }
  id alternateImage() const { return alternateImage_.get(); }
  void setAlternateImage(id image) { alternateImage_ = image; }
  NSCellImagePosition imagePosition() const { return imagePosition_; }
  void setImagePosition(NSCellImagePosition position) { imagePosition_ = position; }
  NSImageScaling imageScaling() const { return imageScaling_; }
  void setImageScaling(NSImageScaling scaling) { imageScaling_ = scaling; }

  NSButtonType buttonType() const { return buttonType_; }
  void setButtonType(NSButtonType type);
  NSBezelStyle bezelStyle() const { return bezelStyle_; }
  void setBezelStyle(NSBezelStyle style) { bezelStyle_ = style; }
  NSInteger highlightsBy() const { return highlightsBy_; }
  void setHighlightsBy(NSInteger mask) { highlightsBy_ = mask; }
  NSInteger showsStateBy() const { return showsStateBy_; }
  void setShowsStateBy(NSInteger mask) { showsStateBy_ = mask; }
  id keyEquivalent() const { return keyEquivalent_.get(); }
  void setKeyEquivalent(id key);
  NSUInteger keyEquivalentModifierMask() const { return keyEquivalentModifierMask_; }
  void setKeyEquivalentModifierMask(NSUInteger mask) { keyEquivalentModifierMask_ = mask; }

  // The state that a click leaves: a check box or toggle flips, a radio button turns on, a
  // momentary button stays as it was.
  void setNextState();
  BOOL isRadio() const { return buttonType_ == NSRadioButton; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  rt::Ref<NSObject> title_;
  rt::Ref<NSObject> alternateTitle_;
  rt::Ref<NSObject> alternateImage_;
  rt::Ref<NSObject> keyEquivalent_;
  NSUInteger keyEquivalentModifierMask_ = 0;
  NSButtonType buttonType_ = NSMomentaryPushInButton;
  NSBezelStyle bezelStyle_ = NSRoundedBezelStyle;
  NSCellImagePosition imagePosition_ = NSNoImage;
  NSImageScaling imageScaling_ = NSImageScaleProportionallyDown;
  NSInteger highlightsBy_ = NSPushInCellMask | NSChangeGrayCellMask;
  NSInteger showsStateBy_ = NSNoCellMask;
};

namespace sel {
inline constexpr rt::Selector<"alternateImage", id()> alternateImage;
inline constexpr rt::Selector<"alternateTitle", id()> alternateTitle;
inline constexpr rt::Selector<"bezelStyle", NSBezelStyle()> bezelStyle;
inline constexpr rt::Selector<"highlightsBy", NSInteger()> highlightsBy;
inline constexpr rt::Selector<"imagePosition", NSCellImagePosition()> imagePosition;
inline constexpr rt::Selector<"setAlternateImage:", void(id)> setAlternateImage;
inline constexpr rt::Selector<"setAlternateTitle:", void(id)> setAlternateTitle;
inline constexpr rt::Selector<"setBezelStyle:", void(NSBezelStyle)> setBezelStyle;
inline constexpr rt::Selector<"setButtonType:", void(NSButtonType)> setButtonType;
inline constexpr rt::Selector<"setHighlightsBy:", void(NSInteger)> setHighlightsBy;
inline constexpr rt::Selector<"setImagePosition:", void(NSCellImagePosition)> setImagePosition;
inline constexpr rt::Selector<"setNextState", void()> setNextState;
inline constexpr rt::Selector<"setShowsStateBy:", void(NSInteger)> setShowsStateBy;
inline constexpr rt::Selector<"showsStateBy", NSInteger()> showsStateBy;
}  // namespace sel
