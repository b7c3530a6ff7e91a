// Segments keep their own labels, tool tips and menus; a click selects by the tracking mode.
#include <gtest/gtest.h>

#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

rt::Ref<NSSegmentedControl> makeUnits() {
  auto units = makeView<NSSegmentedControl>();
  rt::msg<void>(units, "setSegmentCount:"_sel, 3L);
  NSString* labels[] = {"Minutes"_ns, "Hours"_ns, "Days"_ns};
  for (NSInteger i = 0; i < 3; ++i) rt::msg<void>(units, "setLabel:forSegment:"_sel, labels[i], i);
  return units;
}

std::vector<BOOL> selection(NSSegmentedControl* control) {
  std::vector<BOOL> result;
  for (NSInteger i = 0; i < 3; ++i)
    result.push_back(rt::msg<BOOL>(control, "isSelectedForSegment:"_sel, i));
  return result;
}

}  // namespace

TEST(SegmentedControl, EachSegmentKeepsItsOwnTexts) {
  auto units = makeUnits();
  id cell = rt::msg<id>(units, "cell"_sel);
  auto menu = rt::adopt(rt::msg<NSMenu*>(NSMenu::classObject(), "new"_sel));
  rt::msg<void>(cell, "setToolTip:forSegment:"_sel, "Count in hours"_ns, 1L);
  rt::msg<void>(units, "setMenu:forSegment:"_sel, menu.get(), 2L);
  EXPECT_EQ(toUTF8(rt::msg<id>(units, "labelForSegment:"_sel, 2L)), "Days");
  EXPECT_EQ(toUTF8(rt::msg<id>(cell, "toolTipForSegment:"_sel, 1L)), "Count in hours");
  EXPECT_EQ(rt::msg<id>(cell, "toolTipForSegment:"_sel, 0L), nil);
  EXPECT_EQ(rt::msg<id>(units, "menuForSegment:"_sel, 2L), menu.get());
  EXPECT_EQ(rt::msg<id>(units, "menuForSegment:"_sel, 1L), nil);
  testing_support::ExpectFaults faults;
  EXPECT_EQ(rt::msg<id>(units, "labelForSegment:"_sel, 3L), nil);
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
    rt::msg<void>(units, "setTrackingMode:"_sel, c.mode);
    EXPECT_TRUE(rt::msg<BOOL>(units, "_userClickSegment:"_sel, 0L));
    EXPECT_TRUE(rt::msg<BOOL>(units, "_userClickSegment:"_sel, 2L));
    EXPECT_EQ(selection(units), c.afterSecondClick) << "tracking mode " << c.mode;
    EXPECT_EQ(recorder->senders.size(), 2u);
  }
}

TEST(SegmentedControl, ADisabledSegmentTakesNoClick) {
  auto recorder = makeRecorder();
  auto units = makeUnits();
  control_tests::target(units, recorder);
  rt::msg<void>(units, "setSelectedSegment:"_sel, 0L);
  rt::msg<void>(units, "setEnabled:forSegment:"_sel, NO, 1L);
  EXPECT_FALSE(rt::msg<BOOL>(units, "_userClickSegment:"_sel, 1L));
  EXPECT_FALSE(rt::msg<BOOL>(units, "_userClickSegment:"_sel, 3L));
  EXPECT_EQ(rt::msg<NSInteger>(units, "selectedSegment"_sel), 0);
  EXPECT_TRUE(recorder->senders.empty());
}
