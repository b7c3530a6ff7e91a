// The cell of a path control: its value is a file address; as text it is that file's path.
#pragma once

#include "platform/appkit/NSActionCell.h"

struct NSPathCell : NSActionCell {
  DEFERRO_OBJECT(NSPathCell, NSActionCell);

  id URL() { return rt::msg<id>(this, "objectValue"_sel); }
  void setURL(id url) { rt::msg<void>(this, "setObjectValue:"_sel, url); }
  // A path given as text becomes the address of that file.
  void setObjectValue(id value);
  id stringValue();
};
