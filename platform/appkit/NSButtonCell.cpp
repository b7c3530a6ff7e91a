/*
 * Holds what a button shows, works out the state after a click, and measures and draws the button.
 * Drawing runs in two steps: drawWithFrameInView paints the bezel, if there is one, and narrows
 * the frame, then drawInteriorWithFrameInView places the mark, image and title in what is left.
 * cellSize adds up the same metrics and gaps the other way round, so a change to one side needs
 * the matching change in the other. The button type decides between a mark and a bezel.
 */
#include "platform/appkit/NSButtonCell.h"

#include <algorithm>
#include <cmath>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSButtonCell::init() {
  return sel::initTextCell(this, "Button"_ns);
}

id NSButtonCell::initTextCell(id title) {
  setType(NSTextCellType);
  setBordered(YES);
  // Sent as a message, not called directly, so a subclass that replaces setTitle: also sees the
  // first title.
  sel::setTitle(this, title);
  own_.alternateTitle = ""_ns;
  own_.keyEquivalent = ""_ns;
  return this;
}

id NSButtonCell::initImageCell(id image) {
  // The text set-up runs first because it gives the cell its type, border and empty strings; the
  // image and its position are then added. NSImageOnly keeps a title set later from being drawn or
  // measured.
  sel::initTextCell(this, ""_ns);
  sel::setImage(this, image);
  own_.imagePosition = NSImageOnly;
  return this;
}

void NSButtonCell::setTitle(id title) {
  own_.title = appkit::copied(title ? title : static_cast<id>(""_ns));
}

void NSButtonCell::setAlternateTitle(id title) {
  own_.alternateTitle = appkit::copied(title ? title : static_cast<id>(""_ns));
}

id NSButtonCell::objectValue() {
  return appkit::numberWithInteger(state());
}

void NSButtonCell::setObjectValue(id value) {
  // The value is read as an integer, with NSOffState as the fallback, and goes through setState:
  // so that value and state stay one thing.
  sel::setState(this, appkit::numberIn(value, sel::integerValue, NSOffState));
}

void NSButtonCell::setButtonType(NSButtonType type) {
  own_.buttonType = type;
  // Check boxes and radio buttons show their mark beside the title and have no bezel.
  if (type == NSSwitchButton || type == NSRadioButton) {
    // Runs only for these two types, and overwrites an earlier position and border. Choosing
    // another type afterwards doesn't put them back.
    own_.imagePosition = NSImageLeft;
    setBordered(NO);
  }
}

void NSButtonCell::setKeyEquivalent(id key) {
  own_.keyEquivalent = appkit::copied(key ? key : static_cast<id>(""_ns));
}

void NSButtonCell::setNextState() {
  switch (own_.buttonType) {
    case NSSwitchButton:
    case NSPushOnPushOffButton:
    case NSToggleButton:
    case NSOnOffButton:
      // Anything other than on becomes on, so a mixed check box goes to on first and to off at the
      // next click.
      sel::setState(this, state() == NSOnState ? NSOffState : NSOnState);
      break;
    case NSRadioButton:
      // A click on a radio button that is already on leaves it on; only a sibling's click turns it
      // off.
      sel::setState(this, NSOnState);
      break;
    default:
      break;
  }
}

namespace {

// The platform's regular sizes for each bezel: the bezel's height (0: the frame's), its corner
// radius, the room the frame keeps beside it (a push button's shadow), the room beside the title
// inside it, and the height of a frame that fits it.
struct BezelMetrics {
  CGFloat height;
  CGFloat radius;
  CGFloat inset;
  CGFloat padding;
  CGFloat frameHeight;
};

// Styles without a case of their own get height 0, which makes the bezel as tall as its frame.
BezelMetrics metricsFor(NSBezelStyle style) {
  switch (style) {
    case NSRoundedBezelStyle:
      return {21, 4, 6, 6, 32};
    case NSTexturedRoundedBezelStyle:
      return {23, 4, 1, 10, 25};
    case NSInlineBezelStyle:
      return {16, 8, 0, 8, 17};
    case NSRoundRectBezelStyle:
    case NSRecessedBezelStyle:
      return {18, 9, 0, 9, 18};
    default:
      return {0, 3, 0, 8, 24};
  }
}

// A check box's or radio button's mark takes this much at the left, then a gap before the title.
constexpr CGFloat markColumn = 18;
// Both drawing and cellSize use these gaps, so a title measured by one fits in the room left by
// the other.
constexpr CGFloat markGap = 2;
constexpr CGFloat imageGap = 4;
constexpr CGFloat disabledImageFraction = 0.5;

NSSize ceilSize(NSSize size) {
  return {std::ceil(size.width), std::ceil(size.height)};
}

}  // namespace

// The default button is known only by its key equivalent, a carriage return; the modifier mask
// isn't looked at.
bool NSButtonCell::isDefaultButton() const {
  id key = own_.keyEquivalent.get();
  return key && sel::isEqualToString(key, "\r"_ns);
}

bool NSButtonCell::showsMark() const {
  return own_.buttonType == NSSwitchButton || own_.buttonType == NSRadioButton;
}

bool NSButtonCell::hasBezel() const {
  return isBordered() && !showsMark();
}

bool NSButtonCell::isEmphasized() const {
  // Check boxes and radio buttons are left out because their mark already shows the state.
  bool toggledOn = state() == NSOnState &&
                   (own_.buttonType == NSPushOnPushOffButton || own_.buttonType == NSToggleButton ||
                    own_.buttonType == NSOnOffButton);
  return isDefaultButton() || toggledOn;
}

void NSButtonCell::drawWithFrameInView(NSRect frame, id view) {
  if (hasBezel()) {
    BezelMetrics metrics = metricsFor(own_.bezelStyle);
    // The bezel never grows past the frame. For the rounded style in a frame of 100 by 32, it is
    // 100 - 2 * 6 = 88 wide and 21 high, centred.
    CGFloat height =
        metrics.height > 0 ? std::min(metrics.height, frame.size.height) : frame.size.height;
    NSRect bezel = appkit::centredRect(
        frame, {std::max<CGFloat>(0, frame.size.width - 2 * metrics.inset), height});
    // Disabled is tested first, so a disabled default button isn't drawn in the selection colour.
    appkit::Bezel look = !isEnabled()     ? appkit::Bezel::disabled
                         : isEmphasized() ? appkit::Bezel::emphasized
                                          : appkit::Bezel::plain;
    // The radius is held to half the height, so that the corners can't overlap: a bezel 6 high
    // gets 3, not 4.
    appkit::drawBezel(bezel, std::min(metrics.radius, height / 2), look);
    // From here on the frame is the room for the content: the 88 wide bezel above leaves 76.
    frame = NSInsetRect(bezel, metrics.padding, 0);
  }
  sel::drawInteriorWithFrame_inView(this, frame, view);
}

void NSButtonCell::drawInteriorWithFrameInView(NSRect frame, id) {
  bool enabled = isEnabled();
  // The text colour for an emphasized bezel is used only when such a bezel was really drawn, so
  // this repeats the conditions of drawWithFrameInView.
  NSColor* ink = appkit::textColorOn(hasBezel() && enabled && isEmphasized(), enabled);
  NSTextAlignment alignment = NSCenterTextAlignment;

  if (showsMark()) {
    NSRect mark = NSMakeRect(frame.origin.x, frame.origin.y, markColumn, frame.size.height);
    if (isRadio())
      appkit::drawRadioButton(mark, state(), enabled);
    else
      appkit::drawCheckBox(mark, state(), enabled);
    // The mark takes 18 + 2 = 20 off the left, so a frame 100 wide leaves 80 for the image and
    // title.
    frame.origin.x += markColumn + markGap;
    frame.size.width = std::max<CGFloat>(0, frame.size.width - markColumn - markGap);
    alignment = NSLeftTextAlignment;
  }

  // The alternate image stands in only while the state is on; a mixed state shows the normal one.
  id shownImage = state() == NSOnState && own_.alternateImage ? own_.alternateImage.get() : image();
  NSString* text = rt::cast<NSString>(sel::title(this));
  bool hasTitle = text && sel::length(text) > 0 && own_.imagePosition != NSImageOnly;
  NSRect titleRect = frame;
  if (shownImage && own_.imagePosition != NSNoImage) {
    NSSize size = sel::size(shownImage);
    NSRect imageArea = frame;
    // Without a title the image gets the whole area, whatever side its position names.
    if (hasTitle) {
      switch (own_.imagePosition) {
        case NSImageLeft:
          // An image 16 wide in a frame of 80 moves the title 16 + 4 = 20 to the right and leaves
          // it 60.
          imageArea.size.width = std::min(size.width, frame.size.width);
          titleRect.origin.x += imageArea.size.width + imageGap;
          titleRect.size.width -= imageArea.size.width + imageGap;
          alignment = NSLeftTextAlignment;
          break;
        case NSImageRight:
          imageArea.size.width = std::min(size.width, frame.size.width);
          imageArea.origin.x = NSMaxX(frame) - imageArea.size.width;
          titleRect.size.width -= imageArea.size.width + imageGap;
          break;
        default:
          break;
      }
    }
    // In positions other than left and right the area is still the whole frame, and the title is
    // drawn over the image afterwards.
    NSRect place = appkit::imageRect(size, imageArea, own_.imageScaling, 0);
    appkit::drawImage(shownImage, place, ink, enabled ? 1.0 : disabledImageFraction);
  }
  if (!hasTitle) return;
  appkit::TextLook look;
  look.font = appkit::fontOf(this);
  look.color = ink;
  look.alignment = alignment;
  look.lineBreak = NSLineBreakByTruncatingTail;
  appkit::drawText(text, titleRect, look);
}

NSSize NSButtonCell::cellSize() {
  NSString* text = rt::cast<NSString>(sel::title(this));
  // Sizes are rounded up so that a title measured at 40.3 gets 41 and isn't truncated when drawn.
  NSSize textSize = text && sel::length(text) > 0 && own_.imagePosition != NSImageOnly
                        ? ceilSize(appkit::textSize(text, appkit::fontOf(this)))
                        : NSSize{0, 0};
  NSSize imageSize =
      image() && own_.imagePosition != NSNoImage ? ceilSize(sel::size(image())) : NSSize{0, 0};
  // The gap counts only when both parts have a width.
  CGFloat width =
      textSize.width + imageSize.width + (textSize.width > 0 && imageSize.width > 0 ? imageGap : 0);
  CGFloat height = std::max(textSize.height, imageSize.height);
  if (showsMark()) return {markColumn + markGap + width, std::max(markColumn, height)};
  if (!isBordered()) return {width, height};
  BezelMetrics metrics = metricsFor(own_.bezelStyle);
  // A title 41 by 14 in the rounded style needs 41 + 2 * (6 + 6) = 65 by 32. The content's height,
  // plus 4, counts only once it passes the style's own frame height.
  return {width + 2 * (metrics.inset + metrics.padding), std::max(metrics.frameHeight, height + 4)};
}

void NSButtonCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  // The cast needs `other` to be a button cell too. Keeping all the fields in one struct means a
  // new one is copied without a change here.
  own_ = static_cast<const NSButtonCell&>(other).own_;
}

// A method answers messages through the selector it is paired with here, so the drawing and state
// messages sent above depend on these entries.
DEFERRO_IMPLEMENT(NSButtonCell, NSActionCell) {
  c.method<&NSButtonCell::init>(sel::init)
      .method<&NSButtonCell::initTextCell>(sel::initTextCell)
      .method<&NSButtonCell::initImageCell>(sel::initImageCell)
      .method<&NSButtonCell::title>(sel::title)
      .method<&NSButtonCell::setTitle>(sel::setTitle)
      .method<&NSButtonCell::alternateTitle>(sel::alternateTitle)
      .method<&NSButtonCell::setAlternateTitle>(sel::setAlternateTitle)
      .method<&NSButtonCell::objectValue>(sel::objectValue)
      .method<&NSButtonCell::setObjectValue>(sel::setObjectValue)
      .method<&NSButtonCell::setImage>(sel::setImage)
      .method<&NSButtonCell::alternateImage>(sel::alternateImage)
      .method<&NSButtonCell::setAlternateImage>(sel::setAlternateImage)
      .method<&NSButtonCell::imagePosition>(sel::imagePosition)
      .method<&NSButtonCell::setImagePosition>(sel::setImagePosition)
      .method<&NSButtonCell::imageScaling>(sel::imageScaling)
      .method<&NSButtonCell::setImageScaling>(sel::setImageScaling)
      .method<&NSButtonCell::setButtonType>(sel::setButtonType)
      .method<&NSButtonCell::bezelStyle>(sel::bezelStyle)
      .method<&NSButtonCell::setBezelStyle>(sel::setBezelStyle)
      .method<&NSButtonCell::highlightsBy>(sel::highlightsBy)
      .method<&NSButtonCell::setHighlightsBy>(sel::setHighlightsBy)
      .method<&NSButtonCell::showsStateBy>(sel::showsStateBy)
      .method<&NSButtonCell::setShowsStateBy>(sel::setShowsStateBy)
      .method<&NSButtonCell::keyEquivalent>(sel::keyEquivalent)
      .method<&NSButtonCell::setKeyEquivalent>(sel::setKeyEquivalent)
      .method<&NSButtonCell::keyEquivalentModifierMask>(sel::keyEquivalentModifierMask)
      .method<&NSButtonCell::setKeyEquivalentModifierMask>(sel::setKeyEquivalentModifierMask)
      .method<&NSButtonCell::setNextState>(sel::setNextState)
      .method<&NSButtonCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSButtonCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView)
      .method<&NSButtonCell::cellSize>(sel::cellSize);
}
