#include "platform/appkit/NSTextFieldCell.h"

#include "platform/appkit/AppKitValues.h"

void NSTextFieldCell::setPlaceholderString(id placeholder) {
  own_.placeholderString = appkit::copied(placeholder);
}

void NSTextFieldCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  own_ = static_cast<const NSTextFieldCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSTextFieldCell, NSActionCell) {
  c.method<&NSTextFieldCell::placeholderString>(sel::placeholderString)
      .method<&NSTextFieldCell::setPlaceholderString>(sel::setPlaceholderString)
      .method<&NSTextFieldCell::textColor>(sel::textColor)
      .method<&NSTextFieldCell::setTextColor>(sel::setTextColor)
      .method<&NSTextFieldCell::backgroundColor>(sel::backgroundColor)
      .method<&NSTextFieldCell::setBackgroundColor>(sel::setBackgroundColor)
      .method<&NSTextFieldCell::isSelectable>(sel::isSelectable)
      .method<&NSTextFieldCell::setSelectable>(sel::setSelectable)
      .method<&NSTextFieldCell::drawsBackground>(sel::drawsBackground)
      .method<&NSTextFieldCell::setDrawsBackground>(sel::setDrawsBackground);
}
