#include "platform/appkit/NSButtonCell.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSButtonCell::init() {
  return sel::initTextCell(this, "Button"_ns);
}

id NSButtonCell::initTextCell(id title) {
  setType(NSTextCellType);
  setBordered(YES);
  sel::setTitle(this, title);
  own_.alternateTitle = ""_ns;
  own_.keyEquivalent = ""_ns;
  return this;
}

id NSButtonCell::initImageCell(id image) {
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
  sel::setState(this, appkit::numberIn(value, sel::integerValue, NSOffState));
}

void NSButtonCell::setButtonType(NSButtonType type) {
  own_.buttonType = type;
  // Check boxes and radio buttons show their mark beside the title and have no bezel.
  if (type == NSSwitchButton || type == NSRadioButton) {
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
      sel::setState(this, state() == NSOnState ? NSOffState : NSOnState);
      break;
    case NSRadioButton:
      sel::setState(this, NSOnState);
      break;
    default:
      break;
  }
}

void NSButtonCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  own_ = static_cast<const NSButtonCell&>(other).own_;
}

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
      .method<&NSButtonCell::setNextState>(sel::setNextState);
}
