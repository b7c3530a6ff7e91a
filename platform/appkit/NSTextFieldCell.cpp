#include "platform/appkit/NSTextFieldCell.h"

#include "platform/appkit/AppKitValues.h"

void NSTextFieldCell::setPlaceholderString(id placeholder) {
  placeholderString_ = appkit::copied(placeholder);
}

void NSTextFieldCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSTextFieldCell&>(other);
  placeholderString_ = cell.placeholderString_;
  textColor_ = cell.textColor_;
  backgroundColor_ = cell.backgroundColor_;
  selectable_ = cell.selectable_;
  drawsBackground_ = cell.drawsBackground_;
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
