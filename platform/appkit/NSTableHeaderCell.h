// The cell at the top of a table column that shows the column's title.
#pragma once

#include "platform/appkit/NSTextFieldCell.h"

struct NSTableHeaderCell : NSTextFieldCell {
  DEFERRO_OBJECT(NSTableHeaderCell, NSTextFieldCell);

  // A lightly shaded strip with a line below and at its right, the title in the small system
  // font.
  void drawWithFrameInView(NSRect frame, id view);
};
