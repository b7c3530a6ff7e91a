// A row of segments acting as one control, like the tabs of a tab bar or a group of toggles;
// its cell keeps the segments.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/runtime/Messaging.h"

struct NSSegmentedControl : NSControl {
  DEFERRO_OBJECT(NSSegmentedControl, NSControl);

  static Class cellClass(Class self, SEL);

  // A person clicks a segment: in the select-one mode it becomes the selected one, in the
  // select-any mode it flips, in the momentary mode it is selected while the action goes out.
  // NO when the control or the segment is disabled, or there is no such segment.
  BOOL userClickSegment(NSInteger segment);
};

namespace sel {
inline constexpr rt::Selector<"_userClickSegment:", BOOL(NSInteger)> _userClickSegment;
}  // namespace sel
