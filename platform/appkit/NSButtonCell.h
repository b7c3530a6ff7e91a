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
  id title() const { return own_.title.get(); }
  void setTitle(id title);
  id alternateTitle() const { return own_.alternateTitle.get(); }
  void setAlternateTitle(id title);
  id objectValue();
  void setObjectValue(id value);
  void setImage(id image) { keepImage(image); }
  id alternateImage() const { return own_.alternateImage.get(); }
  void setAlternateImage(id image) { own_.alternateImage = image; }
  NSCellImagePosition imagePosition() const { return own_.imagePosition; }
  void setImagePosition(NSCellImagePosition position) { own_.imagePosition = position; }
  NSImageScaling imageScaling() const { return own_.imageScaling; }
  void setImageScaling(NSImageScaling scaling) { own_.imageScaling = scaling; }

  NSButtonType buttonType() const { return own_.buttonType; }
  void setButtonType(NSButtonType type);
  NSBezelStyle bezelStyle() const { return own_.bezelStyle; }
  void setBezelStyle(NSBezelStyle style) { own_.bezelStyle = style; }
  NSInteger highlightsBy() const { return own_.highlightsBy; }
  void setHighlightsBy(NSInteger mask) { own_.highlightsBy = mask; }
  NSInteger showsStateBy() const { return own_.showsStateBy; }
  void setShowsStateBy(NSInteger mask) { own_.showsStateBy = mask; }
  id keyEquivalent() const { return own_.keyEquivalent.get(); }
  void setKeyEquivalent(id key);
  NSUInteger keyEquivalentModifierMask() const { return own_.keyEquivalentModifierMask; }
  void setKeyEquivalentModifierMask(NSUInteger mask) { own_.keyEquivalentModifierMask = mask; }

  // The state that a click leaves: a check box or toggle flips, a radio button turns on, a
  // momentary button stays as it was.
  void setNextState();
  BOOL isRadio() const { return own_.buttonType == NSRadioButton; }

  // The button's look: the bezel of its style (none for a check box, a radio button or a
  // borderless button), then its mark, image and title. The default button — Return is its key
  // — is drawn in the selection colour; a disabled one in grey.
  void drawWithFrameInView(NSRect frame, id view);
  void drawInteriorWithFrameInView(NSRect frame, id view);
  // The size that shows the whole title and image in the button's style.
  NSSize cellSize();
  bool isDefaultButton() const;

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  // A check box or radio button shows a mark in place of a bezel.
  bool showsMark() const;
  bool hasBezel() const;
  // In the selection colour: the default button, and a toggle that is on.
  bool isEmphasized() const;

  struct State {
    rt::Ref<NSObject> title;
    rt::Ref<NSObject> alternateTitle;
    rt::Ref<NSObject> alternateImage;
    rt::Ref<NSObject> keyEquivalent;
    NSUInteger keyEquivalentModifierMask = 0;
    NSButtonType buttonType = NSMomentaryPushInButton;
    NSBezelStyle bezelStyle = NSRoundedBezelStyle;
    NSCellImagePosition imagePosition = NSNoImage;
    NSImageScaling imageScaling = NSImageScaleProportionallyDown;
    NSInteger highlightsBy = NSPushInCellMask | NSChangeGrayCellMask;
    NSInteger showsStateBy = NSNoCellMask;
  };
  State own_;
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
