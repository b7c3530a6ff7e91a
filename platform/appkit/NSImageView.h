// A view that shows an image; its cell keeps the image and how it is fitted.
#pragma once

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImageCell.h"

struct NSImageView : NSControl {
  DEFERRO_OBJECT(NSImageView, NSControl);

  static Class cellClass(Class self, SEL);
};
