/*
 * Turns a click on a segment into a change of the selection, and answers the segment messages by
 * passing them on to the cell. The click path goes through those same messages, sent to the
 * control itself, so no segment state is kept here.
 */
#include "platform/appkit/NSSegmentedControl.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/foundation/NSString.h"

Class NSSegmentedControl::cellClass(Class, SEL) {
  return NSSegmentedCell::classObject();
}

BOOL NSSegmentedControl::userClickSegment(NSInteger segment) {
  // The range comes first so that no later question is asked about a segment that does not exist;
  // with three segments, 0 to 2 pass.
  if (segment < 0 || segment >= sel::segmentCount(this)) return NO;
  if (!sel::isEnabled(this) || !sel::isEnabledForSegment(this, segment)) return NO;
  NSSegmentSwitchTracking mode = sel::trackingMode(this);
  // Only the select-any mode can turn a segment off by a click. In the other modes a click on a
  // selected segment selects it again and still finishes the edit.
  BOOL selected =
      mode == NSSegmentSwitchTrackingSelectAny ? !sel::isSelectedForSegment(this, segment) : YES;
  sel::setSelected_forSegment(this, selected, segment);
  finishUserEdit({"selectedIndex"_ns, "selectedTag"_ns, "selectedLabel"_ns});
  // The segment is released only after finishUserEdit, so whatever runs during it can still read
  // which segment was clicked.
  if (mode == NSSegmentSwitchTrackingMomentary) sel::setSelected_forSegment(this, NO, segment);
  return YES;
}

DEFERRO_IMPLEMENT(NSSegmentedControl, NSControl) {
  c.classMethod<&NSSegmentedControl::cellClass>(sel::cellClass);
  c.method<&NSSegmentedControl::userClickSegment>(sel::_userClickSegment);
  appkit::forwardToCell<sel::segmentCount, sel::setSegmentCount>(c);
  appkit::forwardToCell<sel::labelForSegment, sel::setLabel_forSegment>(c);
  appkit::forwardToCell<sel::imageForSegment, sel::setImage_forSegment>(c);
  appkit::forwardToCell<sel::toolTipForSegment, sel::setToolTip_forSegment>(c);
  appkit::forwardToCell<sel::menuForSegment, sel::setMenu_forSegment>(c);
  appkit::forwardToCell<sel::isEnabledForSegment, sel::setEnabled_forSegment>(c);
  appkit::forwardToCell<sel::widthForSegment, sel::setWidth_forSegment>(c);
  appkit::forwardToCell<sel::isSelectedForSegment, sel::setSelected_forSegment>(c);
  appkit::forwardToCell<sel::selectedSegment, sel::setSelectedSegment>(c);
  appkit::forwardToCell<sel::selectSegmentWithTag>(c);
  appkit::forwardToCell<sel::trackingMode, sel::setTrackingMode>(c);
}
