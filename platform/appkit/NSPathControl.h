// A control that shows the path of a file, its value a file address.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSPathCell.h"

struct NSPathControl : NSControl {
  DEFERRO_OBJECT(NSPathControl, NSControl);

  static Class cellClass(Class self, SEL);
};
