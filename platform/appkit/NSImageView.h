// A view that shows an image; its cell keeps the image and how it is fitted.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImageCell.h"

struct NSImageView : NSControl {
  DEFERRO_OBJECT(NSImageView, NSControl);

  static Class cellClass(Class self, SEL);

  id image() { return forwardToCell<id>("image"_sel); }
  void setImage(id image) { forwardToCell<void>("setImage:"_sel, image); }
  NSImageScaling imageScaling() { return forwardToCell<NSImageScaling>("imageScaling"_sel); }
  void setImageScaling(NSImageScaling scaling) {
    forwardToCell<void>("setImageScaling:"_sel, scaling);
  }
  NSImageAlignment imageAlignment() {
    return forwardToCell<NSImageAlignment>("imageAlignment"_sel);
  }
  void setImageAlignment(NSImageAlignment alignment) {
    forwardToCell<void>("setImageAlignment:"_sel, alignment);
  }
  NSImageFrameStyle imageFrameStyle() {
    return forwardToCell<NSImageFrameStyle>("imageFrameStyle"_sel);
  }
  void setImageFrameStyle(NSImageFrameStyle style) {
    forwardToCell<void>("setImageFrameStyle:"_sel, style);
  }
  BOOL isEditable() { return forwardToCell<BOOL>("isEditable"_sel); }
  void setEditable(BOOL editable) { forwardToCell<void>("setEditable:"_sel, editable); }
};
