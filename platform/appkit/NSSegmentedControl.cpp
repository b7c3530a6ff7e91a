#include "platform/appkit/NSSegmentedControl.h"

#include "platform/foundation/NSString.h"

Class NSSegmentedControl::cellClass(Class, SEL) {
  return NSSegmentedCell::classObject();
}

NSInteger NSSegmentedControl::segmentCount() {
  return forwardToCell<NSInteger>("segmentCount"_sel);
}
void NSSegmentedControl::setSegmentCount(NSInteger count) {
  forwardToCell<void>("setSegmentCount:"_sel, count);
}
id NSSegmentedControl::labelForSegment(NSInteger segment) {
  return forwardToCell<id>("labelForSegment:"_sel, segment);
}
void NSSegmentedControl::setLabelForSegment(id label, NSInteger segment) {
  forwardToCell<void>("setLabel:forSegment:"_sel, label, segment);
}
id NSSegmentedControl::imageForSegment(NSInteger segment) {
  return forwardToCell<id>("imageForSegment:"_sel, segment);
}
void NSSegmentedControl::setImageForSegment(id image, NSInteger segment) {
  forwardToCell<void>("setImage:forSegment:"_sel, image, segment);
}
id NSSegmentedControl::toolTipForSegment(NSInteger segment) {
  return forwardToCell<id>("toolTipForSegment:"_sel, segment);
}
void NSSegmentedControl::setToolTipForSegment(id toolTip, NSInteger segment) {
  forwardToCell<void>("setToolTip:forSegment:"_sel, toolTip, segment);
}
id NSSegmentedControl::menuForSegment(NSInteger segment) {
  return forwardToCell<id>("menuForSegment:"_sel, segment);
}
void NSSegmentedControl::setMenuForSegment(id menu, NSInteger segment) {
  forwardToCell<void>("setMenu:forSegment:"_sel, menu, segment);
}
BOOL NSSegmentedControl::isEnabledForSegment(NSInteger segment) {
  return forwardToCell<BOOL>("isEnabledForSegment:"_sel, segment);
}
void NSSegmentedControl::setEnabledForSegment(BOOL enabled, NSInteger segment) {
  forwardToCell<void>("setEnabled:forSegment:"_sel, enabled, segment);
}
double NSSegmentedControl::widthForSegment(NSInteger segment) {
  return forwardToCell<double>("widthForSegment:"_sel, segment);
}
void NSSegmentedControl::setWidthForSegment(double width, NSInteger segment) {
  forwardToCell<void>("setWidth:forSegment:"_sel, width, segment);
}
BOOL NSSegmentedControl::isSelectedForSegment(NSInteger segment) {
  return forwardToCell<BOOL>("isSelectedForSegment:"_sel, segment);
}
void NSSegmentedControl::setSelectedForSegment(BOOL selected, NSInteger segment) {
  forwardToCell<void>("setSelected:forSegment:"_sel, selected, segment);
}
NSInteger NSSegmentedControl::selectedSegment() {
  return forwardToCell<NSInteger>("selectedSegment"_sel);
}
void NSSegmentedControl::setSelectedSegment(NSInteger segment) {
  forwardToCell<void>("setSelectedSegment:"_sel, segment);
}
BOOL NSSegmentedControl::selectSegmentWithTag(NSInteger tag) {
  return forwardToCell<BOOL>("selectSegmentWithTag:"_sel, tag);
}
NSSegmentSwitchTracking NSSegmentedControl::trackingMode() {
  return forwardToCell<NSSegmentSwitchTracking>("trackingMode"_sel);
}
void NSSegmentedControl::setTrackingMode(NSSegmentSwitchTracking mode) {
  forwardToCell<void>("setTrackingMode:"_sel, mode);
}

BOOL NSSegmentedControl::userClickSegment(NSInteger segment) {
  if (segment < 0 || segment >= segmentCount()) return NO;
  if (!rt::msg<BOOL>(this, "isEnabled"_sel) || !isEnabledForSegment(segment)) return NO;
  NSSegmentSwitchTracking mode = trackingMode();
  BOOL selected = mode == NSSegmentSwitchTrackingSelectAny ? !isSelectedForSegment(segment) : YES;
  rt::msg<void>(this, "setSelected:forSegment:"_sel, selected, segment);
  finishUserEdit({"selectedIndex"_ns, "selectedTag"_ns, "selectedLabel"_ns});
  if (mode == NSSegmentSwitchTrackingMomentary)
    rt::msg<void>(this, "setSelected:forSegment:"_sel, NO, segment);
  return YES;
}

DEFERRO_IMPLEMENT(NSSegmentedControl, NSControl) {
  c.classMethod<&NSSegmentedControl::cellClass>("cellClass");
  c.method<&NSSegmentedControl::segmentCount>("segmentCount")
      .method<&NSSegmentedControl::setSegmentCount>("setSegmentCount:")
      .method<&NSSegmentedControl::labelForSegment>("labelForSegment:")
      .method<&NSSegmentedControl::setLabelForSegment>("setLabel:forSegment:")
      .method<&NSSegmentedControl::imageForSegment>("imageForSegment:")
      .method<&NSSegmentedControl::setImageForSegment>("setImage:forSegment:")
      .method<&NSSegmentedControl::toolTipForSegment>("toolTipForSegment:")
      .method<&NSSegmentedControl::setToolTipForSegment>("setToolTip:forSegment:")
      .method<&NSSegmentedControl::menuForSegment>("menuForSegment:")
      .method<&NSSegmentedControl::setMenuForSegment>("setMenu:forSegment:")
      .method<&NSSegmentedControl::isEnabledForSegment>("isEnabledForSegment:")
      .method<&NSSegmentedControl::setEnabledForSegment>("setEnabled:forSegment:")
      .method<&NSSegmentedControl::widthForSegment>("widthForSegment:")
      .method<&NSSegmentedControl::setWidthForSegment>("setWidth:forSegment:")
      .method<&NSSegmentedControl::isSelectedForSegment>("isSelectedForSegment:")
      .method<&NSSegmentedControl::setSelectedForSegment>("setSelected:forSegment:")
      .method<&NSSegmentedControl::selectedSegment>("selectedSegment")
      .method<&NSSegmentedControl::setSelectedSegment>("setSelectedSegment:")
      .method<&NSSegmentedControl::selectSegmentWithTag>("selectSegmentWithTag:")
      .method<&NSSegmentedControl::trackingMode>("trackingMode")
      .method<&NSSegmentedControl::setTrackingMode>("setTrackingMode:")
      .method<&NSSegmentedControl::userClickSegment>("_userClickSegment:");
}
