// The cell of a segmented control: a row of segments, each with its label, image, tool tip,
// menu and tag, and which of them are selected.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSActionCell.h"
#include "platform/runtime/Messaging.h"

enum NSSegmentSwitchTracking : NSUInteger {
  NSSegmentSwitchTrackingSelectOne = 0,
  NSSegmentSwitchTrackingSelectAny = 1,
  NSSegmentSwitchTrackingMomentary = 2,
};

struct NSSegmentedCell : NSActionCell {
  DEFERRO_OBJECT(NSSegmentedCell, NSActionCell);

  // What each segment keeps.
  struct Segment {
    rt::Ref<NSObject> label;  // copied
    rt::Ref<NSObject> image;
    rt::Ref<NSObject> toolTip;  // copied
    rt::Ref<NSObject> menu;
    NSInteger tag = 0;
    double width = 0;
    BOOL enabled = YES;
    BOOL selected = NO;
  };
  // How a field is given out and taken: an object as `id`, anything else as it is.
  template <class V>
  struct Given {
    using type = V;
  };
  template <class T>
  struct Given<rt::Ref<T>> {
    using type = id;
  };
  template <auto Field>
  using SegmentValue =
      typename Given<std::remove_cvref_t<decltype(std::declval<Segment&>().*Field)>>::type;

  NSInteger segmentCount() const { return static_cast<NSInteger>(own_.segments.size()); }
  // New segments are empty; segments past the new count go.
  void setSegmentCount(NSInteger count);

  // A field of one segment (labelForSegment:, setTag:forSegment:, ...). A segment beyond the
  // count is a fault, as on the platform: nothing changes and the field reads as nil, 0 or NO.
  template <auto Field>
  SegmentValue<Field> valueOfSegment(NSInteger segment) const;
  // `copies` for the texts, which are kept as they were when given.
  template <auto Field, bool copies = false>
  void setValueOfSegment(SegmentValue<Field> value, NSInteger segment);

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

  // The segments side by side in one rounded bezel, the selected ones in the selection colour.
  void drawWithFrameInView(NSRect frame, id view);
  // Each segment as wide as its width, or as its label or image needs.
  NSSize cellSize();

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  std::vector<appkit::SegmentLook> looks() const;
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
