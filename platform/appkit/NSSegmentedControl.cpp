#include "platform/appkit/NSSegmentedControl.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/foundation/NSString.h"

Class NSSegmentedControl::cellClass(Class, SEL) {
  return NSSegmentedCell::classObject();
}

NSInteger NSSegmentedControl::segmentCount() {
  return forwardToCell<NSInteger>(sel::segmentCount.sel());
}
void NSSegmentedControl::setSegmentCount(NSInteger count) {
  forwardToCell<void>(sel::setSegmentCount.sel(), count);
}
id NSSegmentedControl::labelForSegment(NSInteger segment) {
  return forwardToCell<id>(sel::labelForSegment.sel(), segment);
}
void NSSegmentedControl::setLabelForSegment(id label, NSInteger segment) {
  forwardToCell<void>(sel::setLabel_forSegment.sel(), label, segment);
}
id NSSegmentedControl::imageForSegment(NSInteger segment) {
  return forwardToCell<id>(sel::imageForSegment.sel(), segment);
}
void NSSegmentedControl::setImageForSegment(id image, NSInteger segment) {
  forwardToCell<void>(sel::setImage_forSegment.sel(), image, segment);
}
id NSSegmentedControl::toolTipForSegment(NSInteger segment) {
  return forwardToCell<id>(sel::toolTipForSegment.sel(), segment);
}
void NSSegmentedControl::setToolTipForSegment(id toolTip, NSInteger segment) {
  forwardToCell<void>(sel::setToolTip_forSegment.sel(), toolTip, segment);
}
id NSSegmentedControl::menuForSegment(NSInteger segment) {
  return forwardToCell<id>(sel::menuForSegment.sel(), segment);
}
void NSSegmentedControl::setMenuForSegment(id menu, NSInteger segment) {
  forwardToCell<void>(sel::setMenu_forSegment.sel(), menu, segment);
}
BOOL NSSegmentedControl::isEnabledForSegment(NSInteger segment) {
  return forwardToCell<BOOL>(sel::isEnabledForSegment.sel(), segment);
}
void NSSegmentedControl::setEnabledForSegment(BOOL enabled, NSInteger segment) {
  forwardToCell<void>(sel::setEnabled_forSegment.sel(), enabled, segment);
}
double NSSegmentedControl::widthForSegment(NSInteger segment) {
  return forwardToCell<double>(sel::widthForSegment.sel(), segment);
}
void NSSegmentedControl::setWidthForSegment(double width, NSInteger segment) {
  forwardToCell<void>(sel::setWidth_forSegment.sel(), width, segment);
}
BOOL NSSegmentedControl::isSelectedForSegment(NSInteger segment) {
  return forwardToCell<BOOL>(sel::isSelectedForSegment.sel(), segment);
}
void NSSegmentedControl::setSelectedForSegment(BOOL selected, NSInteger segment) {
  forwardToCell<void>(sel::setSelected_forSegment.sel(), selected, segment);
}
NSInteger NSSegmentedControl::selectedSegment() {
  return forwardToCell<NSInteger>(sel::selectedSegment.sel());
}
void NSSegmentedControl::setSelectedSegment(NSInteger segment) {
  forwardToCell<void>(sel::setSelectedSegment.sel(), segment);
}
BOOL NSSegmentedControl::selectSegmentWithTag(NSInteger tag) {
  return forwardToCell<BOOL>(sel::selectSegmentWithTag.sel(), tag);
}
NSSegmentSwitchTracking NSSegmentedControl::trackingMode() {
  return forwardToCell<NSSegmentSwitchTracking>(sel::trackingMode.sel());
}
void NSSegmentedControl::setTrackingMode(NSSegmentSwitchTracking mode) {
  forwardToCell<void>(sel::setTrackingMode.sel(), mode);
}

BOOL NSSegmentedControl::userClickSegment(NSInteger segment) {
  if (segment < 0 || segment >= segmentCount()) return NO;
  if (!sel::isEnabled(this) || !isEnabledForSegment(segment)) return NO;
  NSSegmentSwitchTracking mode = trackingMode();
  BOOL selected = mode == NSSegmentSwitchTrackingSelectAny ? !isSelectedForSegment(segment) : YES;
  sel::setSelected_forSegment(this, selected, segment);
  finishUserEdit({"selectedIndex"_ns, "selectedTag"_ns, "selectedLabel"_ns});
  if (mode == NSSegmentSwitchTrackingMomentary) sel::setSelected_forSegment(this, NO, segment);
  return YES;
}

DEFERRO_IMPLEMENT(NSSegmentedControl, NSControl) {
  c.classMethod<&NSSegmentedControl::cellClass>(sel::cellClass);
  c.method<&NSSegmentedControl::segmentCount>(sel::segmentCount)
      .method<&NSSegmentedControl::setSegmentCount>(sel::setSegmentCount)
      .method<&NSSegmentedControl::labelForSegment>(sel::labelForSegment)
      .method<&NSSegmentedControl::setLabelForSegment>(sel::setLabel_forSegment)
      .method<&NSSegmentedControl::imageForSegment>(sel::imageForSegment)
      .method<&NSSegmentedControl::setImageForSegment>(sel::setImage_forSegment)
      .method<&NSSegmentedControl::toolTipForSegment>(sel::toolTipForSegment)
      .method<&NSSegmentedControl::setToolTipForSegment>(sel::setToolTip_forSegment)
      .method<&NSSegmentedControl::menuForSegment>(sel::menuForSegment)
      .method<&NSSegmentedControl::setMenuForSegment>(sel::setMenu_forSegment)
      .method<&NSSegmentedControl::isEnabledForSegment>(sel::isEnabledForSegment)
      .method<&NSSegmentedControl::setEnabledForSegment>(sel::setEnabled_forSegment)
      .method<&NSSegmentedControl::widthForSegment>(sel::widthForSegment)
      .method<&NSSegmentedControl::setWidthForSegment>(sel::setWidth_forSegment)
      .method<&NSSegmentedControl::isSelectedForSegment>(sel::isSelectedForSegment)
      .method<&NSSegmentedControl::setSelectedForSegment>(sel::setSelected_forSegment)
      .method<&NSSegmentedControl::selectedSegment>(sel::selectedSegment)
      .method<&NSSegmentedControl::setSelectedSegment>(sel::setSelectedSegment)
      .method<&NSSegmentedControl::selectSegmentWithTag>(sel::selectSegmentWithTag)
      .method<&NSSegmentedControl::trackingMode>(sel::trackingMode)
      .method<&NSSegmentedControl::setTrackingMode>(sel::setTrackingMode)
      .method<&NSSegmentedControl::userClickSegment>(sel::_userClickSegment);
}
