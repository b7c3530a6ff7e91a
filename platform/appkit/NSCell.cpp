/*
 * Keeps one object value per cell and derives text and numbers from it when asked. The setters for
 * text, title and numbers all end in the setObjectValue: message, and the getters start from
 * objectValue, so a subclass that overrides these two changes every reading and writing of the
 * value. A formatter, once set, stands between text and value in both directions. Drawing and
 * copying also go through messages or a virtual call, which lets a subclass replace one step and
 * keep the rest.
 */
#include "platform/appkit/NSCell.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSCell::init() {
  // Sent as a message, so a subclass that overrides initTextCell: is set up by a plain init too.
  return sel::initTextCell(this, ""_ns);
}

id NSCell::initTextCell(id string) {
  own_.type = NSTextCellType;
  sel::setStringValue(this, string);
  return this;
}

// The object value is left alone, so a new image cell has none and answers empty text. A nil image
// still makes an image cell.
id NSCell::initImageCell(id image) {
  own_.type = NSImageCellType;
  own_.image = image;
  return this;
}

void NSCell::setObjectValue(id value) {
  own_.objectValue = appkit::copied(value);
}

id NSCell::stringValue() {
  id value = sel::objectValue(this);
  // A missing value is answered before the formatter is asked, so the formatter gets no nil from
  // here.
  if (!value) return ""_ns;
  // A formatter that answers nil is passed over, and the value then speaks for itself as below.
  if (own_.formatter)
    if (id text = sel::stringForObjectValue(own_.formatter.get(), value)) return text;
  if (rt::isKindOf(value->isa, NSString::classObject())) return value;
  return sel::description(value);
}

// The text is written to *value first, so after NO the caller still holds the text. `value` must
// not be null. After YES it may hold nil, if the formatter accepted the text but gave no object.
BOOL NSCell::valueForText(id text, id* value) {
  *value = text;
  if (!own_.formatter) return YES;
  id parsed = nil;
  id error = nil;
  // The formatter writes into a local, so whatever it leaves there when it refuses does not reach
  // the caller. Its error text is dropped.
  if (!sel::getObjectValue_forString_errorDescription(own_.formatter.get(), &parsed, text, &error))
    return NO;
  *value = parsed;
  return YES;
}

// Nil counts as empty text. With a number formatter, "12" is stored as the number it reads, while
// "abc", if refused, is stored as the string "abc".
void NSCell::setStringValue(id string) {
  id text = string ? string : static_cast<id>(""_ns);
  id value = text;
  if (!valueForText(text, &value)) value = text;
  sel::setObjectValue(this, value);
}

// The number comes from the stored object and not from stringValue, so the formatter's text plays
// no part in it.
NSInteger NSCell::integerValue() {
  return appkit::numberIn(sel::objectValue(this), sel::integerValue, 0);
}
int NSCell::intValue() {
  return appkit::numberIn(sel::objectValue(this), sel::intValue, 0);
}
double NSCell::doubleValue() {
  return appkit::numberIn(sel::objectValue(this), sel::doubleValue, 0);
}

// The number is stored without asking the formatter, which comes in only when stringValue is read.
void NSCell::setIntegerValue(NSInteger value) {
  sel::setObjectValue(this, appkit::numberWithInteger(value));
}
// Calls the C++ method directly: an override of setIntegerValue: is not reached from here, but one
// of setObjectValue: is.
void NSCell::setIntValue(int value) {
  setIntegerValue(value);
}
void NSCell::setDoubleValue(double value) {
  sel::setObjectValue(this, appkit::numberWithDouble(value));
}

id NSCell::title() {
  return sel::stringValue(this);
}
// Title and value are the same storage, so setting the title replaces the object value and goes
// through the formatter.
void NSCell::setTitle(id title) {
  sel::setStringValue(this, title);
}

// Any number is brought to one of three states: 5 gives on, 0 off, and -1 mixed if the cell allows
// it, otherwise on. Mixed must therefore be allowed before it is set; changing the permission
// later leaves the stored state as it is.
void NSCell::setState(NSInteger state) {
  if (state < 0)
    own_.state = own_.allowsMixedState ? NSMixedState : NSOnState;
  else
    own_.state = state > 0 ? NSOnState : NSOffState;
}

// Taking the image away with nil does not turn the cell back into a text cell.
void NSCell::setImage(id image) {
  if (image && own_.type != NSImageCellType) own_.type = NSImageCellType;
  own_.image = image;
}

// Allocating from isa gives the copy the receiver's own class, and the virtual copyStateFrom then
// fills it. No init message is sent, so state that a subclass does not copy there is missing from
// the copy. The zone is ignored.
id NSCell::copyWithZone(void*) {
  auto* copy = rt::cast<NSCell>(sel::alloc(isa));
  copy->copyStateFrom(*this);
  return copy;
}

void NSCell::drawWithFrameInView(NSRect frame, id view) {
  sel::drawInteriorWithFrame_inView(this, frame, view);
}

// Goes through copyWithZone:, so a subclass needs to override only that one.
id NSCell::copy() {
  return sel::copyWithZone(this, static_cast<void*>(nullptr));
}

void NSCell::copyStateFrom(const NSCell& other) {
  // The copy refers to the same value, image, font and formatter objects. A field added to State
  // is copied without a change here.
  own_ = other.own_;
  // Not the cell's own state, but where it shows: a copy shows where the original does until it
  // is put into a view of its own.
  controlView_ = other.controlView_;
}

// Only what is listed here can be reached by a message; valueForText is not, and is for C++
// callers.
DEFERRO_IMPLEMENT(NSCell, NSObject) {
  c.method<&NSCell::init>(sel::init)
      .method<&NSCell::initTextCell>(sel::initTextCell)
      .method<&NSCell::initImageCell>(sel::initImageCell)
      .method<&NSCell::type>(sel::type)
      .method<&NSCell::setType>(sel::setType)
      .method<&NSCell::objectValue>(sel::objectValue)
      .method<&NSCell::setObjectValue>(sel::setObjectValue)
      .method<&NSCell::stringValue>(sel::stringValue)
      .method<&NSCell::setStringValue>(sel::setStringValue)
      .method<&NSCell::integerValue>(sel::integerValue)
      .method<&NSCell::intValue>(sel::intValue)
      .method<&NSCell::doubleValue>(sel::doubleValue)
      .method<&NSCell::setIntegerValue>(sel::setIntegerValue)
      .method<&NSCell::setIntValue>(sel::setIntValue)
      .method<&NSCell::setDoubleValue>(sel::setDoubleValue)
      .method<&NSCell::title>(sel::title)
      .method<&NSCell::setTitle>(sel::setTitle)
      .method<&NSCell::state>(sel::state)
      .method<&NSCell::setState>(sel::setState)
      .method<&NSCell::allowsMixedState>(sel::allowsMixedState)
      .method<&NSCell::setAllowsMixedState>(sel::setAllowsMixedState)
      .method<&NSCell::isEnabled>(sel::isEnabled)
      .method<&NSCell::setEnabled>(sel::setEnabled)
      .method<&NSCell::isEditable>(sel::isEditable)
      .method<&NSCell::setEditable>(sel::setEditable)
      .method<&NSCell::isBezeled>(sel::isBezeled)
      .method<&NSCell::setBezeled>(sel::setBezeled)
      .method<&NSCell::isBordered>(sel::isBordered)
      .method<&NSCell::setBordered>(sel::setBordered)
      .method<&NSCell::image>(sel::image)
      .method<&NSCell::setImage>(sel::setImage)
      .method<&NSCell::font>(sel::font)
      .method<&NSCell::setFont>(sel::setFont)
      .method<&NSCell::alignment>(sel::alignment)
      .method<&NSCell::setAlignment>(sel::setAlignment)
      .method<&NSCell::formatter>(sel::formatter)
      .method<&NSCell::setFormatter>(sel::setFormatter)
      .method<&NSCell::representedObject>(sel::representedObject)
      .method<&NSCell::setRepresentedObject>(sel::setRepresentedObject)
      .method<&NSCell::controlView>(sel::controlView)
      .method<&NSCell::setControlView>(sel::setControlView)
      .method<&NSCell::target>(sel::target)
      .method<&NSCell::setTarget>(sel::setTarget)
      .method<&NSCell::action>(sel::action)
      .method<&NSCell::setAction>(sel::setAction)
      .method<&NSCell::tag>(sel::tag)
      .method<&NSCell::setTag>(sel::setTag)
      .method<&NSCell::copyWithZone>(sel::copyWithZone)
      .method<&NSCell::copy>(sel::copy);
  // The empty interior method is registered too, because drawWithFrame:inView: sends that message
  // to plain cells as well.
  c.method<&NSCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView);
}
