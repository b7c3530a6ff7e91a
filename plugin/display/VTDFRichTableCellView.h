// The donor for the host's RichTableCellView (hosts 10.7 to 10.9): a row that waits in the
// Outbox for a time still to come shows the clock-face label in front of the host's date text,
// in the schedule colour (white while the row is selected), in a date field widened to the left
// to make room for it.
#pragma once

#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

// How much wider the date field becomes, taken from the left: the label's room.
inline constexpr CGFloat VTDFDateLabelRoom = 20;

namespace sel {
// The host's filling of a row's cell with the row's object (nil for none), exchanged with the
// donor's deferroSetObjectValue:.
inline constexpr rt::Hook<"setObjectValue:", "deferroSetObjectValue:", void(id)> setObjectValueHook;
}  // namespace sel
