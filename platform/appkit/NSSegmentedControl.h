// A row of segments acting as one control, like the tabs of a tab bar or a group of toggles;
// its cell keeps the segments.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/runtime/Messaging.h"

struct NSSegmentedControl : NSControl {
  DEFERRO_OBJECT(NSSegmentedControl, NSControl);

  static Class cellClass(Class self, SEL);

  NSInteger segmentCount();
  void setSegmentCount(NSInteger count);
  id labelForSegment(NSInteger segment);
  void setLabelForSegment(id label, NSInteger segment);
  id imageForSegment(NSInteger segment);
  void setImageForSegment(id image, NSInteger segment);
  id toolTipForSegment(NSInteger segment);
  void setToolTipForSegment(id toolTip, NSInteger segment);
  id menuForSegment(NSInteger segment);
  void setMenuForSegment(id menu, NSInteger segment);
  BOOL isEnabledForSegment(NSInteger segment);
  void setEnabledForSegment(BOOL enabled, NSInteger segment);
  double widthForSegment(NSInteger segment);
  void setWidthForSegment(double width, NSInteger segment);
  BOOL isSelectedForSegment(NSInteger segment);
  void setSelectedForSegment(BOOL selected, NSInteger segment);
  NSInteger selectedSegment();
  void setSelectedSegment(NSInteger segment);
  BOOL selectSegmentWithTag(NSInteger tag);
  NSSegmentSwitchTracking trackingMode();
  void setTrackingMode(NSSegmentSwitchTracking mode);

  // A person clicks a segment: in the select-one mode it becomes the selected one, in the
  // select-any mode it flips, in the momentary mode it is selected while the action goes out.
  // NO when the control or the segment is disabled, or there is no such segment.
  BOOL userClickSegment(NSInteger segment);
};

namespace sel {
inline constexpr rt::Selector<"_userClickSegment:", BOOL(NSInteger)> _userClickSegment;
}  // namespace sel
