#include "platform/appkit/NSImageView.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImageCell.h"

Class NSImageView::cellClass(Class, SEL) {
  return NSImageCell::classObject();
}

DEFERRO_IMPLEMENT(NSImageView, NSControl) {
  c.classMethod<&NSImageView::cellClass>(sel::cellClass);
  c.method<&NSImageView::image>(sel::image)
      .method<&NSImageView::setImage>(sel::setImage)
      .method<&NSImageView::imageScaling>(sel::imageScaling)
      .method<&NSImageView::setImageScaling>(sel::setImageScaling)
      .method<&NSImageView::imageAlignment>(sel::imageAlignment)
      .method<&NSImageView::setImageAlignment>(sel::setImageAlignment)
      .method<&NSImageView::imageFrameStyle>(sel::imageFrameStyle)
      .method<&NSImageView::setImageFrameStyle>(sel::setImageFrameStyle)
      .method<&NSImageView::isEditable>(sel::isEditable)
      .method<&NSImageView::setEditable>(sel::setEditable);
}
