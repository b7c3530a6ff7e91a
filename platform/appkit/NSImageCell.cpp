/*
 * Draws an image with an optional frame around it and keeps the scaling, alignment and frame style
 * that decide how. Drawing runs in two steps: drawWithFrameInView paints the frame and shrinks the
 * rectangle, then sends the interior message, which fits and paints the image in what is left. The
 * settings sit together in own_, so copying a cell carries them across in one assignment.
 */
#include "platform/appkit/NSImageCell.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSImage.h"
#include "platform/runtime/NSObject.h"

id NSImageCell::init() {
  return sel::initImageCell(this, nil);
}

// The downcast is unchecked, so `other` must be an NSImageCell.
void NSImageCell::copyStateFrom(const NSCell& other) {
  NSCell::copyStateFrom(other);
  own_ = static_cast<const NSImageCell&>(other).own_;
}

namespace {

constexpr CGFloat framedInset = 4;

}  // namespace

// A framed image loses 4 points on each side: a 48 by 48 frame leaves 40 by 40 for the image,
// while NSImageFrameNone leaves all 48.
void NSImageCell::drawWithFrameInView(NSRect frame, id view) {
  bool enabled = isEnabled();
  switch (own_.imageFrameStyle) {
    case NSImageFrameNone:
      break;
    case NSImageFramePhoto:
    case NSImageFrameGrayBezel:
      appkit::drawFieldWell(frame, nullptr);
      frame = NSInsetRect(frame, framedInset, framedInset);
      break;
    case NSImageFrameGroove:
    case NSImageFrameButton:
      appkit::drawBezel(frame, 3, enabled ? appkit::Bezel::plain : appkit::Bezel::disabled);
      frame = NSInsetRect(frame, framedInset, framedInset);
      break;
  }
  // Sent as a message so that a subclass can replace the interior and keep the frame.
  sel::drawInteriorWithFrame_inView(this, frame, view);
}

// With no image nothing is painted here, though the frame is already drawn. A disabled cell paints
// at half opacity.
void NSImageCell::drawInteriorWithFrameInView(NSRect frame, id) {
  id shown = image();
  if (!shown) return;
  NSRect place = appkit::imageRect(sel::size(shown), frame, own_.imageScaling, own_.imageAlignment);
  appkit::drawImage(shown, place, appkit::textColorOn(false, isEnabled()), isEnabled() ? 1 : 0.5);
}

DEFERRO_IMPLEMENT(NSImageCell, NSCell) {
  c.method<&NSImageCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSImageCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView);
  c.method<&NSImageCell::init>(sel::init)
      .method<&NSImageCell::objectValue>(sel::objectValue)
      .method<&NSImageCell::setObjectValue>(sel::setObjectValue)
      .method<&NSImageCell::imageScaling>(sel::imageScaling)
      .method<&NSImageCell::setImageScaling>(sel::setImageScaling)
      .method<&NSImageCell::imageAlignment>(sel::imageAlignment)
      .method<&NSImageCell::setImageAlignment>(sel::setImageAlignment)
      .method<&NSImageCell::imageFrameStyle>(sel::imageFrameStyle)
      .method<&NSImageCell::setImageFrameStyle>(sel::setImageFrameStyle);
}
