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
  alternateTitle_ = ""_ns;
  keyEquivalent_ = ""_ns;
  return this;
}

id NSButtonCell::initImageCell(id image) {
  sel::initTextCell(this, ""_ns);
  sel::setImage(this, image);
  imagePosition_ = NSImageOnly;
  return this;
}

void NSButtonCell::setTitle(id title) {
  title_ = appkit::copied(title ? title : static_cast<id>(""_ns));
}

void NSButtonCell::setAlternateTitle(id title) {
  alternateTitle_ = appkit::copied(title ? title : static_cast<id>(""_ns));
}

id NSButtonCell::objectValue() {
  return appkit::numberWithInteger(state());
}

void NSButtonCell::setObjectValue(id value) {
  sel::setState(this, appkit::numberIn(value, sel::integerValue.sel(), 0L));
}

void NSButtonCell::setButtonType(NSButtonType type) {
  buttonType_ = type;
  // Check boxes and radio buttons show their mark beside the title and have no bezel.
  if (type == NSSwitchButton || type == NSRadioButton) {
    imagePosition_ = NSImageLeft;
    setBordered(NO);
  }
}

void NSButtonCell::setKeyEquivalent(id key) {
  keyEquivalent_ = appkit::copied(key ? key : static_cast<id>(""_ns));
}

void NSButtonCell::setNextState() {
  switch (buttonType_) {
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
  const auto& cell = static_cast<const NSButtonCell&>(other);
  title_ = cell.title_;
  alternateTitle_ = cell.alternateTitle_;
  alternateImage_ = cell.alternateImage_;
  keyEquivalent_ = cell.keyEquivalent_;
  keyEquivalentModifierMask_ = cell.keyEquivalentModifierMask_;
  buttonType_ = cell.buttonType_;
  bezelStyle_ = cell.bezelStyle_;
  imagePosition_ = cell.imagePosition_;
  imageScaling_ = cell.imageScaling_;
  highlightsBy_ = cell.highlightsBy_;
  showsStateBy_ = cell.showsStateBy_;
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
