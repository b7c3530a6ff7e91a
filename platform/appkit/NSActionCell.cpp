/*
 * Registers target, action and tag under their selectors, and carries all three over when a cell's
 * state is copied.
 */
#include "platform/appkit/NSActionCell.h"

#include "platform/appkit/AppKitSelectors.h"

void NSActionCell::copyStateFrom(const NSCell& other) {
  NSCell::copyStateFrom(other);
  // The cast is unchecked: `other` must be an NSActionCell.
  own_ = static_cast<const NSActionCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSActionCell, NSCell) {
  c.method<&NSActionCell::target>(sel::target)
      .method<&NSActionCell::setTarget>(sel::setTarget)
      .method<&NSActionCell::action>(sel::action)
      .method<&NSActionCell::setAction>(sel::setAction)
      .method<&NSActionCell::tag>(sel::tag)
      .method<&NSActionCell::setTag>(sel::setTag);
}
