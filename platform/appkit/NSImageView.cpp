#include "platform/appkit/NSImageView.h"

Class NSImageView::cellClass(Class, SEL) {
  return NSImageCell::classObject();
}

DEFERRO_IMPLEMENT(NSImageView, NSControl) {
  c.classMethod<&NSImageView::cellClass>("cellClass");
  c.method<&NSImageView::image>("image")
      .method<&NSImageView::setImage>("setImage:")
      .method<&NSImageView::imageScaling>("imageScaling")
      .method<&NSImageView::setImageScaling>("setImageScaling:")
      .method<&NSImageView::imageAlignment>("imageAlignment")
      .method<&NSImageView::setImageAlignment>("setImageAlignment:")
      .method<&NSImageView::imageFrameStyle>("imageFrameStyle")
      .method<&NSImageView::setImageFrameStyle>("setImageFrameStyle:")
      .method<&NSImageView::isEditable>("isEditable")
      .method<&NSImageView::setEditable>("setEditable:");
}
