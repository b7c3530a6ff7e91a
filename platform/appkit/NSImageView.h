// A view that shows an image; its cell keeps the image and how it is fitted.
#pragma once

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImageCell.h"

struct NSImageView : NSControl {
  DEFERRO_OBJECT(NSImageView, NSControl);

  static Class cellClass(Class self, SEL);

  id image() { return forwardToCell<id>(sel::image.sel()); }
  void setImage(id image) { forwardToCell<void>(sel::setImage.sel(), image); }
  NSImageScaling imageScaling() { return forwardToCell<NSImageScaling>(sel::imageScaling.sel()); }
  void setImageScaling(NSImageScaling scaling) {
    forwardToCell<void>(sel::setImageScaling.sel(), scaling);
  }
  NSImageAlignment imageAlignment() {
    return forwardToCell<NSImageAlignment>(sel::imageAlignment.sel());
  }
  void setImageAlignment(NSImageAlignment alignment) {
    forwardToCell<void>(sel::setImageAlignment.sel(), alignment);
  }
  NSImageFrameStyle imageFrameStyle() {
    return forwardToCell<NSImageFrameStyle>(sel::imageFrameStyle.sel());
  }
  void setImageFrameStyle(NSImageFrameStyle style) {
    forwardToCell<void>(sel::setImageFrameStyle.sel(), style);
  }
  BOOL isEditable() { return forwardToCell<BOOL>(sel::isEditable.sel()); }
  void setEditable(BOOL editable) { forwardToCell<void>(sel::setEditable.sel(), editable); }
};
