// Segments keep their own labels, tool tips and menus; a click selects by the tracking mode.
#include <gtest/gtest.h>

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSSegmentedControl.h"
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

TEST(SegmentedControl, EachSegmentKeepsItsOwnTexts) {
  auto units = makeUnits();
  id cell = sel::cell(units);
  auto menu = rt::adopt(rt::cast<NSMenu>(sel::new_(NSMenu::classObject())));
  sel::setToolTip_forSegment(cell, "Count in hours"_ns, 1);
  sel::setMenu_forSegment(units, menu.get(), 2);
  EXPECT_EQ(toUTF8(sel::labelForSegment(units, 2)), "Days");
  EXPECT_EQ(toUTF8(sel::toolTipForSegment(cell, 1)), "Count in hours");
  EXPECT_EQ(sel::toolTipForSegment(cell, 0), nil);
  EXPECT_EQ(sel::menuForSegment(units, 2), menu.get());
  EXPECT_EQ(sel::menuForSegment(units, 1), nil);
  testing_support::ExpectFaults faults;
  EXPECT_EQ(sel::labelForSegment(units, 3), nil);
  EXPECT_EQ(faults.count(), 1u);
}

TEST(SegmentedControl, AClickSelectsByTheTrackingModeAndSendsTheAction) {
  struct {
    NSSegmentSwitchTracking mode;
    std::vector<BOOL> afterSecondClick;
  } cases[] = {
      {NSSegmentSwitchTrackingSelectOne, {NO, NO, YES}},
      {NSSegmentSwitchTrackingSelectAny, {YES, NO, YES}},
      {NSSegmentSwitchTrackingMomentary, {NO, NO, NO}},
  };
  for (const auto& c : cases) {
    auto recorder = makeRecorder();
    auto units = makeUnits();
    control_tests::target(units, recorder);
    sel::setTrackingMode(units, c.mode);
    EXPECT_TRUE(sel::_userClickSegment(units, 0));
    EXPECT_TRUE(sel::_userClickSegment(units, 2));
    EXPECT_EQ(selection(units), c.afterSecondClick) << "tracking mode " << c.mode;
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
