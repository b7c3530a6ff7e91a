#include "platform/appkit/NSImageCell.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/runtime/NSObject.h"

id NSImageCell::init() {
  return sel::initImageCell(this, nil);
}

void NSImageCell::copyStateFrom(const NSCell& other) {
  NSCell::copyStateFrom(other);
  own_ = static_cast<const NSImageCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSImageCell, NSCell) {
  c.method<&NSImageCell::init>(sel::init)
      .method<&NSImageCell::objectValue>(sel::objectValue)
      .method<&NSImageCell::setObjectValue>(sel::setObjectValue)
      .method<&NSImageCell::imageScaling>(sel::imageScaling)
      .method<&NSImageCell::setImageScaling>(sel::setImageScaling)
      .method<&NSImageCell::imageAlignment>(sel::imageAlignment)
      .method<&NSImageCell::setImageAlignment>(sel::setImageAlignment)
      .method<&NSImageCell::imageFrameStyle>(sel::imageFrameStyle)
      .method<&NSImageCell::setImageFrameStyle>(sel::setImageFrameStyle);
}
