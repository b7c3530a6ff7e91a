/*
 * Keeps the segments of a segmented control in one vector and reads, changes, selects, measures
 * and draws them. The accessors that take an index go through segmentAt, which reports a fault and
 * gives null for a bad one, so they change nothing or return an empty value. Selection is a flag
 * on each segment, not a stored index, and the select-one rule is applied in setSelectedForSegment
 * alone.
 */
#include "platform/appkit/NSSegmentedCell.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

// Out-of-range segments are a fault, as on the platform, and change nothing.
const NSSegmentedCell::Segment* NSSegmentedCell::segmentAt(NSInteger segment) const {
  if (segment >= 0 && segment < segmentCount()) return &own_.segments[segment];
  rt::reportFault("-[NSSegmentedCell]: segment " + std::to_string(segment) + " beyond the count " +
                  std::to_string(segmentCount()));
  return nullptr;
}

NSSegmentedCell::Segment* NSSegmentedCell::segmentAt(NSInteger segment) {
  // The cast is allowed because this object is not const here. as_const picks the const overload;
  // without it the method would call itself forever.
  return const_cast<Segment*>(std::as_const(*this).segmentAt(segment));
}

void NSSegmentedCell::setSegmentCount(NSInteger count) {
  // A negative count empties the row. Going from 2 to 4 keeps the first two segments and appends
  // two that are enabled and unselected.
  own_.segments.resize(static_cast<std::size_t>(std::max<NSInteger>(count, 0)));
}

template <auto Field>
NSSegmentedCell::SegmentValue<Field> NSSegmentedCell::valueOfSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  if (!s) return {};
  // Chosen at compile time, since a reference field has to be unwrapped to an id while the plain
  // fields have no get().
  if constexpr (std::is_same_v<SegmentValue<Field>, id>)
    return (s->*Field).get();
  else
    return s->*Field;
}

template <auto Field, bool copies>
void NSSegmentedCell::setValueOfSegment(SegmentValue<Field> value, NSInteger segment) {
  Segment* s = segmentAt(segment);
  if (!s) return;
  // A copied text does not follow later changes to a mutable string the caller still holds.
  if constexpr (copies)
    s->*Field = appkit::copied(value);
  else
    s->*Field = value;
}

void NSSegmentedCell::setSelectedForSegment(BOOL selected, NSInteger segment) {
  Segment* s = segmentAt(segment);
  if (!s) return;
  // The loop clears the target segment too, so its own flag must be written afterwards.
  // Deselecting touches just that segment and may leave none selected, even in this mode.
  if (selected && own_.trackingMode == NSSegmentSwitchTrackingSelectOne)
    for (Segment& other : own_.segments) other.selected = NO;
  s->selected = selected;
}

NSInteger NSSegmentedCell::selectedSegment() const {
  for (NSInteger i = 0; i < segmentCount(); ++i)
    if (own_.segments[i].selected) return i;
  return -1;
}

void NSSegmentedCell::setSelectedSegment(NSInteger segment) {
  // A negative index clears the selection in every mode. One past the end is a fault and leaves it
  // alone, and in the select-any mode a valid one adds to what is selected.
  if (segment < 0) {
    for (Segment& s : own_.segments) s.selected = NO;
    return;
  }
  setSelectedForSegment(YES, segment);
}

BOOL NSSegmentedCell::selectSegmentWithTag(NSInteger tag) {
  // The first match wins: with tags left at their default of 0, asking for tag 0 selects segment
  // 0.
  for (NSInteger i = 0; i < segmentCount(); ++i)
    if (own_.segments[i].tag == tag) {
      setSelectedForSegment(YES, i);
      return YES;
    }
  return NO;
}

id NSSegmentedCell::objectValue() {
  return appkit::numberWithInteger(selectedSegment());
}

void NSSegmentedCell::setObjectValue(id value) {
  NSInteger segment = appkit::numberIn(value, sel::integerValue, -1);
  // An index past the end clears the selection instead of being a fault: with 3 segments, 5
  // becomes -1.
  setSelectedSegment(segment < segmentCount() ? segment : -1);
}

void NSSegmentedCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  // Copies the vector, so the two cells then select and resize independently, though they share
  // the label, image and menu objects. The cast needs other to be a segmented cell.
  own_ = static_cast<const NSSegmentedCell&>(other).own_;
}

namespace {

constexpr CGFloat segmentedHeight = 24;

}  // namespace

std::vector<appkit::SegmentLook> NSSegmentedCell::looks() const {
  std::vector<appkit::SegmentLook> shown;
  // A segment looks enabled only when both it and the whole cell are.
  for (const Segment& segment : own_.segments)
    shown.push_back({rt::dynamicCast<NSString>(segment.label.get()), segment.image.get(),
                     segment.width, static_cast<bool>(segment.selected),
                     segment.enabled && isEnabled()});
  return shown;
}

void NSSegmentedCell::drawWithFrameInView(NSRect frame, id) {
  // A frame 40 high gives a row 24 high; one 18 high gives a row of 18.
  NSRect row =
      appkit::centredRect(frame, {frame.size.width, std::min(frame.size.height, segmentedHeight)});
  appkit::drawSegmentRow(row, looks(), appkit::fontOf(this));
}

NSSize NSSegmentedCell::cellSize() {
  NSFont* font = appkit::fontOf(this);
  CGFloat width = 0;
  for (const auto& segment : looks()) width += appkit::segmentFittingWidth(segment, font);
  return {width, segmentedHeight};
}

DEFERRO_IMPLEMENT(NSSegmentedCell, NSActionCell) {
  using Segment = NSSegmentedCell::Segment;
  c.method<&NSSegmentedCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSSegmentedCell::cellSize>(sel::cellSize);
  // Selection has its own setter here instead of the generic field one, which would skip the
  // select-one rule.
  c.method<&NSSegmentedCell::segmentCount>(sel::segmentCount)
      .method<&NSSegmentedCell::setSegmentCount>(sel::setSegmentCount)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::label>>(sel::labelForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::label, true>>(sel::setLabel_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::image>>(sel::imageForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::image>>(sel::setImage_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::toolTip>>(sel::toolTipForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::toolTip, true>>(
          sel::setToolTip_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::menu>>(sel::menuForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::menu>>(sel::setMenu_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::tag>>(sel::tagForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::tag>>(sel::setTag_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::enabled>>(sel::isEnabledForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::enabled>>(sel::setEnabled_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::width>>(sel::widthForSegment)
      .method<&NSSegmentedCell::setValueOfSegment<&Segment::width>>(sel::setWidth_forSegment)
      .method<&NSSegmentedCell::valueOfSegment<&Segment::selected>>(sel::isSelectedForSegment)
      .method<&NSSegmentedCell::setSelectedForSegment>(sel::setSelected_forSegment)
      .method<&NSSegmentedCell::selectedSegment>(sel::selectedSegment)
      .method<&NSSegmentedCell::setSelectedSegment>(sel::setSelectedSegment)
      .method<&NSSegmentedCell::selectSegmentWithTag>(sel::selectSegmentWithTag)
      .method<&NSSegmentedCell::trackingMode>(sel::trackingMode)
      .method<&NSSegmentedCell::setTrackingMode>(sel::setTrackingMode)
      .method<&NSSegmentedCell::objectValue>(sel::objectValue)
      .method<&NSSegmentedCell::setObjectValue>(sel::setObjectValue);
}
