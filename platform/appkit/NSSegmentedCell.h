// The cell of a segmented control: a row of segments, each with its label, image, tool tip,
// menu and tag, and which of them are selected.
#pragma once

#include <vector>

#include "platform/appkit/NSActionCell.h"
#include "platform/runtime/Messaging.h"

enum NSSegmentSwitchTracking : NSUInteger {
  NSSegmentSwitchTrackingSelectOne = 0,
  NSSegmentSwitchTrackingSelectAny = 1,
  NSSegmentSwitchTrackingMomentary = 2,
};

struct NSSegmentedCell : NSActionCell {
  DEFERRO_OBJECT(NSSegmentedCell, NSActionCell);

  NSInteger segmentCount() const { return static_cast<NSInteger>(own_.segments.size()); }
  // New segments are empty; segments past the new count go.
  void setSegmentCount(NSInteger count);

  id labelForSegment(NSInteger segment) const;
  void setLabelForSegment(id label, NSInteger segment);
  id imageForSegment(NSInteger segment) const;
  void setImageForSegment(id image, NSInteger segment);
  id toolTipForSegment(NSInteger segment) const;
  void setToolTipForSegment(id toolTip, NSInteger segment);
  id menuForSegment(NSInteger segment) const;
  void setMenuForSegment(id menu, NSInteger segment);
  NSInteger tagForSegment(NSInteger segment) const;
  void setTagForSegment(NSInteger tag, NSInteger segment);
  BOOL isEnabledForSegment(NSInteger segment) const;
  void setEnabledForSegment(BOOL enabled, NSInteger segment);
  double widthForSegment(NSInteger segment) const;
  void setWidthForSegment(double width, NSInteger segment);

  BOOL isSelectedForSegment(NSInteger segment) const;
  // In the select-one mode, selecting a segment deselects the others.
  void setSelectedForSegment(BOOL selected, NSInteger segment);
  // The first selected segment, or -1.
  NSInteger selectedSegment() const;
  void setSelectedSegment(NSInteger segment);
  BOOL selectSegmentWithTag(NSInteger tag);
  NSSegmentSwitchTracking trackingMode() const { return own_.trackingMode; }
  void setTrackingMode(NSSegmentSwitchTracking mode) { own_.trackingMode = mode; }

  // The value is the selected segment's index.
  id objectValue();
  void setObjectValue(id value);

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct Segment {
    rt::Ref<NSObject> label;
    rt::Ref<NSObject> image;
    rt::Ref<NSObject> toolTip;
    rt::Ref<NSObject> menu;
    NSInteger tag = 0;
    double width = 0;
    BOOL enabled = YES;
    BOOL selected = NO;
  };
  const Segment* segmentAt(NSInteger segment) const;
  Segment* segmentAt(NSInteger segment);

  struct State {
    std::vector<Segment> segments;
    NSSegmentSwitchTracking trackingMode = NSSegmentSwitchTrackingSelectOne;
  };
  State own_;
};

namespace sel {
inline constexpr rt::Selector<"imageForSegment:", id(NSInteger)> imageForSegment;
inline constexpr rt::Selector<"isEnabledForSegment:", BOOL(NSInteger)> isEnabledForSegment;
inline constexpr rt::Selector<"isSelectedForSegment:", BOOL(NSInteger)> isSelectedForSegment;
inline constexpr rt::Selector<"labelForSegment:", id(NSInteger)> labelForSegment;
inline constexpr rt::Selector<"menuForSegment:", id(NSInteger)> menuForSegment;
inline constexpr rt::Selector<"segmentCount", NSInteger()> segmentCount;
inline constexpr rt::Selector<"selectedSegment", NSInteger()> selectedSegment;
inline constexpr rt::Selector<"selectSegmentWithTag:", BOOL(NSInteger)> selectSegmentWithTag;
inline constexpr rt::Selector<"setEnabled:forSegment:", void(BOOL, NSInteger)>
    setEnabled_forSegment;
inline constexpr rt::Selector<"setImage:forSegment:", void(id, NSInteger)> setImage_forSegment;
inline constexpr rt::Selector<"setLabel:forSegment:", void(id, NSInteger)> setLabel_forSegment;
inline constexpr rt::Selector<"setMenu:forSegment:", void(id, NSInteger)> setMenu_forSegment;
inline constexpr rt::Selector<"setSegmentCount:", void(NSInteger)> setSegmentCount;
inline constexpr rt::Selector<"setSelected:forSegment:", void(BOOL, NSInteger)>
    setSelected_forSegment;
inline constexpr rt::Selector<"setSelectedSegment:", void(NSInteger)> setSelectedSegment;
inline constexpr rt::Selector<"setTag:forSegment:", void(NSInteger, NSInteger)> setTag_forSegment;
inline constexpr rt::Selector<"setToolTip:forSegment:", void(id, NSInteger)> setToolTip_forSegment;
inline constexpr rt::Selector<"setTrackingMode:", void(NSSegmentSwitchTracking)> setTrackingMode;
inline constexpr rt::Selector<"setWidth:forSegment:", void(double, NSInteger)> setWidth_forSegment;
inline constexpr rt::Selector<"tagForSegment:", NSInteger(NSInteger)> tagForSegment;
inline constexpr rt::Selector<"toolTipForSegment:", id(NSInteger)> toolTipForSegment;
inline constexpr rt::Selector<"trackingMode", NSSegmentSwitchTracking()> trackingMode;
inline constexpr rt::Selector<"widthForSegment:", double(NSInteger)> widthForSegment;
}  // namespace sel
