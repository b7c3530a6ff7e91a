#include "platform/appkit/NSActionCell.h"

void NSActionCell::copyStateFrom(const NSCell& other) {
  NSCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSActionCell&>(other);
  target_ = cell.target_;
  action_ = cell.action_;
  tag_ = cell.tag_;
}

DEFERRO_IMPLEMENT(NSActionCell, NSCell) {
  c.method<&NSActionCell::target>("target")
      .method<&NSActionCell::setTarget>("setTarget:")
      .method<&NSActionCell::action>("action")
      .method<&NSActionCell::setAction>("setAction:")
      .method<&NSActionCell::tag>("tag")
      .method<&NSActionCell::setTag>("setTag:");
}
