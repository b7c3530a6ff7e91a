// Segments keep their own labels, tool tips and menus; a click selects by the tracking mode.
#include <gtest/gtest.h>

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

rt::Ref<NSSegmentedControl> makeUnits() {
  auto units = makeView<NSSegmentedControl>();
  sel::setSegmentCount(units, 3);
  NSString* labels[] = {"Minutes"_ns, "Hours"_ns, "Days"_ns};
  for (NSInteger i = 0; i < 3; ++i) sel::setLabel_forSegment(units, labels[i], i);
  return units;
}

std::vector<BOOL> selection(NSSegmentedControl* control) {
  std::vector<BOOL> result;
  for (NSInteger i = 0; i < 3; ++i) result.push_back(sel::isSelectedForSegment(control, i));
  return result;
}

}  // namespace

namespace {

// One field of a segment: written to segment 1 through the control, then read back through the
// cell from segments 1 (the value written) and 0 (still the value a new segment has).
struct FieldCase {
  const char* name;
  void (*write)(id control, NSInteger segment);
  bool (*written)(id cell, NSInteger segment);
  bool (*untouched)(id cell, NSInteger segment);
};

// Kept for the whole run, so that the table can name them.
id menuForTheTest() {
  static id menu = rt::make<NSMenu>().leak();
  return menu;
}
id imageForTheTest() {
  static id image = rt::make<NSImage>().leak();
  return image;
}

const FieldCase fieldCases[] = {
    {"label", [](id s, NSInteger i) { sel::setLabel_forSegment(s, "Stunden"_ns, i); },
     [](id c, NSInteger i) { return toUTF8(sel::labelForSegment(c, i)) == "Stunden"; },
     [](id c, NSInteger i) { return toUTF8(sel::labelForSegment(c, i)) == "Minutes"; }},
    {"tool tip", [](id s, NSInteger i) { sel::setToolTip_forSegment(s, "Count in hours"_ns, i); },
     [](id c, NSInteger i) { return toUTF8(sel::toolTipForSegment(c, i)) == "Count in hours"; },
     [](id c, NSInteger i) { return sel::toolTipForSegment(c, i) == nil; }},
    {"menu", [](id s, NSInteger i) { sel::setMenu_forSegment(s, menuForTheTest(), i); },
     [](id c, NSInteger i) { return sel::menuForSegment(c, i) == menuForTheTest(); },
     [](id c, NSInteger i) { return sel::menuForSegment(c, i) == nil; }},
    {"image", [](id s, NSInteger i) { sel::setImage_forSegment(s, imageForTheTest(), i); },
     [](id c, NSInteger i) { return sel::imageForSegment(c, i) == imageForTheTest(); },
     [](id c, NSInteger i) { return sel::imageForSegment(c, i) == nil; }},
    {"enabled", [](id s, NSInteger i) { sel::setEnabled_forSegment(s, NO, i); },
     [](id c, NSInteger i) { return !sel::isEnabledForSegment(c, i); },
     [](id c, NSInteger i) { return bool(sel::isEnabledForSegment(c, i)); }},
    {"width", [](id s, NSInteger i) { sel::setWidth_forSegment(s, 42.5, i); },
     [](id c, NSInteger i) { return sel::widthForSegment(c, i) == 42.5; },
     [](id c, NSInteger i) { return sel::widthForSegment(c, i) == 0; }},
    // A segmented control does not forward the tags, so they are set on the cell.
    {"tag", [](id s, NSInteger i) { sel::setTag_forSegment(sel::cell(s), 12, i); },
     [](id c, NSInteger i) { return sel::tagForSegment(c, i) == 12; },
     [](id c, NSInteger i) { return sel::tagForSegment(c, i) == 0; }},
};

}  // namespace

// Each segment keeps its own fields: what is set for one segment is not seen on another.
TEST(SegmentedControl, EachSegmentKeepsItsOwnFields) {
  for (const FieldCase& c : fieldCases) {
    SCOPED_TRACE(c.name);
    auto units = makeUnits();
    c.write(units, 1);
    id cell = sel::cell(units);
    EXPECT_TRUE(c.written(cell, 1));
    EXPECT_TRUE(c.untouched(cell, 0));
  }
}

// A segment beyond the count is a fault: a write changes nothing and a read answers zero.
TEST(SegmentedControl, ASegmentBeyondTheCountIsAFault) {
  auto units = makeUnits();
  testing_support::ExpectFaults faults;
  sel::setLabel_forSegment(units, "Weeks"_ns, 3);
  EXPECT_EQ(sel::labelForSegment(units, 3), nil);
  EXPECT_EQ(sel::tagForSegment(sel::cell(units), -1), 0);
  EXPECT_EQ(faults.count(), 3u);
  EXPECT_EQ(sel::segmentCount(units), 3);
}

// A label is kept as it was given: a later change of the caller's string does not reach it.
TEST(SegmentedControl, ALabelIsACopy) {
  auto units = makeUnits();
  auto typed = NSMutableString::make("Weeks");
  sel::setLabel_forSegment(units, typed.get(), 0);
  sel::appendString(typed, " changed"_ns);
  EXPECT_EQ(toUTF8(sel::labelForSegment(units, 0)), "Weeks");
}

TEST(SegmentedControl, AClickSelectsByTheTrackingModeAndSendsTheAction) {
  struct {
    const char* name;
    NSSegmentSwitchTracking mode;
    std::vector<BOOL> afterSecondClick;
  } cases[] = {
      {"select one", NSSegmentSwitchTrackingSelectOne, {NO, NO, YES}},
      {"select any", NSSegmentSwitchTrackingSelectAny, {YES, NO, YES}},
      {"momentary", NSSegmentSwitchTrackingMomentary, {NO, NO, NO}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto recorder = makeRecorder();
    auto units = makeUnits();
    control_tests::target(units, recorder);
    sel::setTrackingMode(units, c.mode);
    EXPECT_TRUE(sel::_userClickSegment(units, 0));
    EXPECT_TRUE(sel::_userClickSegment(units, 2));
    EXPECT_EQ(selection(units), c.afterSecondClick);
    EXPECT_EQ(recorder->senders.size(), 2u);
  }
}

TEST(SegmentedControl, ADisabledSegmentTakesNoClick) {
  auto recorder = makeRecorder();
  auto units = makeUnits();
  control_tests::target(units, recorder);
  sel::setSelectedSegment(units, 0);
  sel::setEnabled_forSegment(units, NO, 1);
  EXPECT_FALSE(sel::_userClickSegment(units, 1));
  EXPECT_FALSE(sel::_userClickSegment(units, 3));
  EXPECT_EQ(sel::selectedSegment(units), 0);
  EXPECT_TRUE(recorder->senders.empty());
}
