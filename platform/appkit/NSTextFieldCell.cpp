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
  c.method<&NSTextFieldCell::placeholderString>("placeholderString")
      .method<&NSTextFieldCell::setPlaceholderString>("setPlaceholderString:")
      .method<&NSTextFieldCell::textColor>("textColor")
      .method<&NSTextFieldCell::setTextColor>("setTextColor:")
      .method<&NSTextFieldCell::backgroundColor>("backgroundColor")
      .method<&NSTextFieldCell::setBackgroundColor>("setBackgroundColor:")
      .method<&NSTextFieldCell::isSelectable>("isSelectable")
      .method<&NSTextFieldCell::setSelectable>("setSelectable:")
      .method<&NSTextFieldCell::drawsBackground>("drawsBackground")
      .method<&NSTextFieldCell::setDrawsBackground>("setDrawsBackground:");
}
