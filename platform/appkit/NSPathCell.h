// The cell of a path control: its value is a file address; as text it is that file's path.
#pragma once

#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/runtime/Messaging.h"

struct NSPathCell : NSActionCell {
  DEFERRO_OBJECT(NSPathCell, NSActionCell);

  id URL() { return sel::objectValue(this); }
  void setURL(id url) { sel::setObjectValue(this, url); }
  // A path given as text becomes the address of that file.
  void setObjectValue(id value);
  id stringValue();

  // A light rounded bezel with the path's folders and file in a row, the start cut off when
  // it does not fit, so the file's name stays.
  void drawWithFrameInView(NSRect frame, id view);
};

namespace sel {
inline constexpr rt::Selector<"setURL:", void(id)> setURL;
inline constexpr rt::Selector<"URL", id()> URL;
}  // namespace sel
