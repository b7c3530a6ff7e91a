#include "platform/appkit/NSImageCell.h"

id NSImageCell::init() {
  return rt::msg<id>(this, "initImageCell:"_sel, nil);
}

void NSImageCell::copyStateFrom(const NSCell& other) {
  NSCell::copyStateFrom(other);
  const auto& cell = static_cast<const NSImageCell&>(other);
  imageScaling_ = cell.imageScaling_;
  imageAlignment_ = cell.imageAlignment_;
  imageFrameStyle_ = cell.imageFrameStyle_;
}

DEFERRO_IMPLEMENT(NSImageCell, NSCell) {
  c.method<&NSImageCell::init>("init")
      .method<&NSImageCell::objectValue>("objectValue")
      .method<&NSImageCell::setObjectValue>("setObjectValue:")
      .method<&NSImageCell::imageScaling>("imageScaling")
      .method<&NSImageCell::setImageScaling>("setImageScaling:")
      .method<&NSImageCell::imageAlignment>("imageAlignment")
      .method<&NSImageCell::setImageAlignment>("setImageAlignment:")
      .method<&NSImageCell::imageFrameStyle>("imageFrameStyle")
      .method<&NSImageCell::setImageFrameStyle>("setImageFrameStyle:");
}
