#include "platform/appkit/NSCell.h"

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSString.h"

id NSCell::init() {
  return rt::msg<id>(this, "initTextCell:"_sel, ""_ns);
}

id NSCell::initTextCell(id string) {
  type_ = NSTextCellType;
  rt::msg<void>(this, "setStringValue:"_sel, string);
  return this;
}

id NSCell::initImageCell(id image) {
  type_ = NSImageCellType;
  image_ = image;
  return this;
}

void NSCell::setObjectValue(id value) {
  objectValue_ = appkit::copied(value);
}

id NSCell::stringValue() {
  id value = rt::msg<id>(this, "objectValue"_sel);
  if (!value) return ""_ns;
  if (formatter_)
    if (id text = rt::msg<id>(formatter_.get(), "stringForObjectValue:"_sel, value)) return text;
  if (rt::isKindOf(value->isa, NSString::classObject())) return value;
  return rt::msg<id>(value, "description"_sel);
}

BOOL NSCell::valueForText(id text, id* value) {
  *value = text;
  if (!formatter_) return YES;
  id parsed = nil;
  id error = nil;
  if (!rt::msg<BOOL>(formatter_.get(), "getObjectValue:forString:errorDescription:"_sel, &parsed,
                     text, &error))
    return NO;
  *value = parsed;
  return YES;
}

void NSCell::setStringValue(id string) {
  id text = string ? string : static_cast<id>(""_ns);
  id value = text;
  if (!valueForText(text, &value)) value = text;
  rt::msg<void>(this, "setObjectValue:"_sel, value);
}

namespace {

template <class R>
R numericValue(NSCell* cell, SEL sel) {
  return appkit::numberIn(rt::msg<id>(cell, "objectValue"_sel), sel, R{});
}

}  // namespace

NSInteger NSCell::integerValue() {
  return numericValue<NSInteger>(this, "integerValue"_sel);
}
int NSCell::intValue() {
  return numericValue<int>(this, "intValue"_sel);
}
double NSCell::doubleValue() {
  return numericValue<double>(this, "doubleValue"_sel);
}

void NSCell::setIntegerValue(NSInteger value) {
  rt::msg<void>(this, "setObjectValue:"_sel, appkit::numberWithInteger(value));
}
void NSCell::setIntValue(int value) {
  setIntegerValue(value);
}
void NSCell::setDoubleValue(double value) {
  rt::msg<void>(this, "setObjectValue:"_sel, appkit::numberWithDouble(value));
}

id NSCell::title() {
  return rt::msg<id>(this, "stringValue"_sel);
}
void NSCell::setTitle(id title) {
  rt::msg<void>(this, "setStringValue:"_sel, title);
}

void NSCell::setState(NSInteger state) {
  if (state < 0)
    state_ = allowsMixedState_ ? NSMixedState : NSOnState;
  else
    state_ = state > 0 ? NSOnState : NSOffState;
}

void NSCell::setImage(id image) {
  if (image && type_ != NSImageCellType) type_ = NSImageCellType;
  image_ = image;
}

id NSCell::copyWithZone(void*) {
  auto* copy = static_cast<NSCell*>(rt::msg<id>(isa, "alloc"_sel));
  copy->copyStateFrom(*this);
  return copy;
}

id NSCell::copy() {
  return rt::msg<id>(this, "copyWithZone:"_sel, static_cast<void*>(nullptr));
}

void NSCell::copyStateFrom(const NSCell& other) {
  objectValue_ = other.objectValue_;
  image_ = other.image_;
  representedObject_ = other.representedObject_;
  font_ = other.font_;
  formatter_ = other.formatter_;
  alignment_ = other.alignment_;
  controlView_ = other.controlView_;
  type_ = other.type_;
  state_ = other.state_;
  allowsMixedState_ = other.allowsMixedState_;
  enabled_ = other.enabled_;
  editable_ = other.editable_;
  bezeled_ = other.bezeled_;
  bordered_ = other.bordered_;
}

DEFERRO_IMPLEMENT(NSCell, NSObject) {
  c.method<&NSCell::init>("init")
      .method<&NSCell::initTextCell>("initTextCell:")
      .method<&NSCell::initImageCell>("initImageCell:")
      .method<&NSCell::type>("type")
      .method<&NSCell::setType>("setType:")
      .method<&NSCell::objectValue>("objectValue")
      .method<&NSCell::setObjectValue>("setObjectValue:")
      .method<&NSCell::stringValue>("stringValue")
      .method<&NSCell::setStringValue>("setStringValue:")
      .method<&NSCell::integerValue>("integerValue")
      .method<&NSCell::intValue>("intValue")
      .method<&NSCell::doubleValue>("doubleValue")
      .method<&NSCell::setIntegerValue>("setIntegerValue:")
      .method<&NSCell::setIntValue>("setIntValue:")
      .method<&NSCell::setDoubleValue>("setDoubleValue:")
      .method<&NSCell::title>("title")
      .method<&NSCell::setTitle>("setTitle:")
      .method<&NSCell::state>("state")
      .method<&NSCell::setState>("setState:")
      .method<&NSCell::allowsMixedState>("allowsMixedState")
      .method<&NSCell::setAllowsMixedState>("setAllowsMixedState:")
      .method<&NSCell::isEnabled>("isEnabled")
      .method<&NSCell::setEnabled>("setEnabled:")
      .method<&NSCell::isEditable>("isEditable")
      .method<&NSCell::setEditable>("setEditable:")
      .method<&NSCell::isBezeled>("isBezeled")
      .method<&NSCell::setBezeled>("setBezeled:")
      .method<&NSCell::isBordered>("isBordered")
      .method<&NSCell::setBordered>("setBordered:")
      .method<&NSCell::image>("image")
      .method<&NSCell::setImage>("setImage:")
      .method<&NSCell::font>("font")
      .method<&NSCell::setFont>("setFont:")
      .method<&NSCell::alignment>("alignment")
      .method<&NSCell::setAlignment>("setAlignment:")
      .method<&NSCell::formatter>("formatter")
      .method<&NSCell::setFormatter>("setFormatter:")
      .method<&NSCell::representedObject>("representedObject")
      .method<&NSCell::setRepresentedObject>("setRepresentedObject:")
      .method<&NSCell::controlView>("controlView")
      .method<&NSCell::setControlView>("setControlView:")
      .method<&NSCell::target>("target")
      .method<&NSCell::setTarget>("setTarget:")
      .method<&NSCell::action>("action")
      .method<&NSCell::setAction>("setAction:")
      .method<&NSCell::tag>("tag")
      .method<&NSCell::setTag>("setTag:")
      .method<&NSCell::copyWithZone>("copyWithZone:")
      .method<&NSCell::copy>("copy");
}
