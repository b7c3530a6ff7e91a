#include "platform/appkit/NSActionCell.h"

#include "platform/appkit/AppKitSelectors.h"

void NSActionCell::copyStateFrom(const NSCell& other) {
  NSCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSActionCell&>(other);
  target_ = cell.target_;
  action_ = cell.action_;
  tag_ = cell.tag_;
}

DEFERRO_IMPLEMENT(NSActionCell, NSCell) {
  c.method<&NSActionCell::target>(sel::target)
      .method<&NSActionCell::setTarget>(sel::setTarget)
      .method<&NSActionCell::action>(sel::action)
      .method<&NSActionCell::setAction>(sel::setAction)
      .method<&NSActionCell::tag>(sel::tag)
      .method<&NSActionCell::setTag>(sel::setTag);
}
