#include "platform/appkit/NSSegmentedCell.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"

// Out-of-range segments are a fault, as on the platform, and change nothing.
const NSSegmentedCell::Segment* NSSegmentedCell::segmentAt(NSInteger segment) const {
  if (segment >= 0 && segment < segmentCount()) return &own_.segments[segment];
  rt::reportFault("-[NSSegmentedCell]: segment " + std::to_string(segment) + " beyond the count " +
                  std::to_string(segmentCount()));
  return nullptr;
}

NSSegmentedCell::Segment* NSSegmentedCell::segmentAt(NSInteger segment) {
  return const_cast<Segment*>(std::as_const(*this).segmentAt(segment));
}

void NSSegmentedCell::setSegmentCount(NSInteger count) {
  own_.segments.resize(static_cast<std::size_t>(std::max<NSInteger>(count, 0)));
}

id NSSegmentedCell::labelForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s ? s->label.get() : nil;
}
void NSSegmentedCell::setLabelForSegment(id label, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->label = appkit::copied(label);
}
id NSSegmentedCell::imageForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s ? s->image.get() : nil;
}
void NSSegmentedCell::setImageForSegment(id image, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->image = image;
}
id NSSegmentedCell::toolTipForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s ? s->toolTip.get() : nil;
}
void NSSegmentedCell::setToolTipForSegment(id toolTip, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->toolTip = appkit::copied(toolTip);
}
id NSSegmentedCell::menuForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s ? s->menu.get() : nil;
}
void NSSegmentedCell::setMenuForSegment(id menu, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->menu = menu;
}
NSInteger NSSegmentedCell::tagForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s ? s->tag : 0;
}
void NSSegmentedCell::setTagForSegment(NSInteger tag, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->tag = tag;
}
BOOL NSSegmentedCell::isEnabledForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s && s->enabled;
}
void NSSegmentedCell::setEnabledForSegment(BOOL enabled, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->enabled = enabled;
}
double NSSegmentedCell::widthForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s ? s->width : 0;
}
void NSSegmentedCell::setWidthForSegment(double width, NSInteger segment) {
  if (Segment* s = segmentAt(segment)) s->width = width;
}

BOOL NSSegmentedCell::isSelectedForSegment(NSInteger segment) const {
  const Segment* s = segmentAt(segment);
  return s && s->selected;
}

void NSSegmentedCell::setSelectedForSegment(BOOL selected, NSInteger segment) {
  Segment* s = segmentAt(segment);
  if (!s) return;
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
  if (segment < 0) {
    for (Segment& s : own_.segments) s.selected = NO;
    return;
  }
  setSelectedForSegment(YES, segment);
}

BOOL NSSegmentedCell::selectSegmentWithTag(NSInteger tag) {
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
  NSInteger segment = appkit::numberIn(value, sel::integerValue.sel(), NSInteger{-1});
  setSelectedSegment(segment < segmentCount() ? segment : -1);
}

void NSSegmentedCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  own_ = static_cast<const NSSegmentedCell&>(other).own_;
}

DEFERRO_IMPLEMENT(NSSegmentedCell, NSActionCell) {
  c.method<&NSSegmentedCell::segmentCount>(sel::segmentCount)
      .method<&NSSegmentedCell::setSegmentCount>(sel::setSegmentCount)
      .method<&NSSegmentedCell::labelForSegment>(sel::labelForSegment)
      .method<&NSSegmentedCell::setLabelForSegment>(sel::setLabel_forSegment)
      .method<&NSSegmentedCell::imageForSegment>(sel::imageForSegment)
      .method<&NSSegmentedCell::setImageForSegment>(sel::setImage_forSegment)
      .method<&NSSegmentedCell::toolTipForSegment>(sel::toolTipForSegment)
      .method<&NSSegmentedCell::setToolTipForSegment>(sel::setToolTip_forSegment)
      .method<&NSSegmentedCell::menuForSegment>(sel::menuForSegment)
      .method<&NSSegmentedCell::setMenuForSegment>(sel::setMenu_forSegment)
      .method<&NSSegmentedCell::tagForSegment>(sel::tagForSegment)
      .method<&NSSegmentedCell::setTagForSegment>(sel::setTag_forSegment)
      .method<&NSSegmentedCell::isEnabledForSegment>(sel::isEnabledForSegment)
      .method<&NSSegmentedCell::setEnabledForSegment>(sel::setEnabled_forSegment)
      .method<&NSSegmentedCell::widthForSegment>(sel::widthForSegment)
      .method<&NSSegmentedCell::setWidthForSegment>(sel::setWidth_forSegment)
      .method<&NSSegmentedCell::isSelectedForSegment>(sel::isSelectedForSegment)
      .method<&NSSegmentedCell::setSelectedForSegment>(sel::setSelected_forSegment)
      .method<&NSSegmentedCell::selectedSegment>(sel::selectedSegment)
      .method<&NSSegmentedCell::setSelectedSegment>(sel::setSelectedSegment)
      .method<&NSSegmentedCell::selectSegmentWithTag>(sel::selectSegmentWithTag)
      .method<&NSSegmentedCell::trackingMode>(sel::trackingMode)
      .method<&NSSegmentedCell::setTrackingMode>(sel::setTrackingMode)
      .method<&NSSegmentedCell::objectValue>(sel::objectValue)
      .method<&NSSegmentedCell::setObjectValue>(sel::setObjectValue);
}
