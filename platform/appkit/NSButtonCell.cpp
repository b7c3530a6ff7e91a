#include "platform/appkit/NSButtonCell.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSString.h"

id NSButtonCell::init() {
  return rt::msg<id>(this, "initTextCell:"_sel, "Button"_ns);
}

id NSButtonCell::initTextCell(id title) {
  setType(NSTextCellType);
  setBordered(YES);
  rt::msg<void>(this, "setTitle:"_sel, title);
  alternateTitle_ = ""_ns;
  keyEquivalent_ = ""_ns;
  return this;
}

id NSButtonCell::initImageCell(id image) {
  rt::msg<id>(this, "initTextCell:"_sel, ""_ns);
  rt::msg<void>(this, "setImage:"_sel, image);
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
  rt::msg<void>(this, "setState:"_sel, appkit::numberIn(value, "integerValue"_sel, 0L));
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
      rt::msg<void>(this, "setState:"_sel, state() == NSOnState ? NSOffState : NSOnState);
      break;
    case NSRadioButton:
      rt::msg<void>(this, "setState:"_sel, NSInteger{NSOnState});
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
  c.method<&NSButtonCell::init>("init")
      .method<&NSButtonCell::initTextCell>("initTextCell:")
      .method<&NSButtonCell::initImageCell>("initImageCell:")
      .method<&NSButtonCell::title>("title")
      .method<&NSButtonCell::setTitle>("setTitle:")
      .method<&NSButtonCell::alternateTitle>("alternateTitle")
      .method<&NSButtonCell::setAlternateTitle>("setAlternateTitle:")
      .method<&NSButtonCell::objectValue>("objectValue")
      .method<&NSButtonCell::setObjectValue>("setObjectValue:")
      .method<&NSButtonCell::setImage>("setImage:")
      .method<&NSButtonCell::alternateImage>("alternateImage")
      .method<&NSButtonCell::setAlternateImage>("setAlternateImage:")
      .method<&NSButtonCell::imagePosition>("imagePosition")
      .method<&NSButtonCell::setImagePosition>("setImagePosition:")
      .method<&NSButtonCell::imageScaling>("imageScaling")
      .method<&NSButtonCell::setImageScaling>("setImageScaling:")
      .method<&NSButtonCell::setButtonType>("setButtonType:")
      .method<&NSButtonCell::bezelStyle>("bezelStyle")
      .method<&NSButtonCell::setBezelStyle>("setBezelStyle:")
      .method<&NSButtonCell::highlightsBy>("highlightsBy")
      .method<&NSButtonCell::setHighlightsBy>("setHighlightsBy:")
      .method<&NSButtonCell::showsStateBy>("showsStateBy")
      .method<&NSButtonCell::setShowsStateBy>("setShowsStateBy:")
      .method<&NSButtonCell::keyEquivalent>("keyEquivalent")
      .method<&NSButtonCell::setKeyEquivalent>("setKeyEquivalent:")
      .method<&NSButtonCell::keyEquivalentModifierMask>("keyEquivalentModifierMask")
      .method<&NSButtonCell::setKeyEquivalentModifierMask>("setKeyEquivalentModifierMask:")
      .method<&NSButtonCell::setNextState>("setNextState");
}
