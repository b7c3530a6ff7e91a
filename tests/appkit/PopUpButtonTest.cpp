// A person's pick from a pop-up button's menu.
#include <gtest/gtest.h>

#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

rt::Ref<NSPopUpButton> makeDayPopUp() {
  auto popUp = makeView<NSPopUpButton>();
  rt::msg<void>(popUp, "addItemsWithTitles:"_sel,
                NSArray::make({"Today"_ns, "Tomorrow"_ns, "Next Workday"_ns}).get());
  for (NSInteger i = 0; i < 3; ++i)
    rt::msg<void>(rt::msg<id>(popUp, "itemAtIndex:"_sel, i), "setTag:"_sel, 10 + i);
  return popUp;
}

}  // namespace

TEST(PopUpButton, ItemsAreMenuItemsAndTheFirstAddedIsChosen) {
  auto popUp = makeDayPopUp();
  id items = rt::msg<id>(rt::msg<id>(popUp, "menu"_sel), "itemArray"_sel);
  EXPECT_EQ(rt::msg<NSUInteger>(items, "count"_sel), 3u);
  EXPECT_TRUE(rt::msg<BOOL>(rt::msg<id>(items, "objectAtIndex:"_sel, NSUInteger{1}),
                            "isKindOfClass:"_sel, NSMenuItem::classObject()));
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "indexOfSelectedItem"_sel), 0);
  EXPECT_EQ(toUTF8(rt::msg<id>(popUp, "titleOfSelectedItem"_sel)), "Today");
  id titles = rt::msg<id>(popUp, "itemTitles"_sel);
  EXPECT_EQ(toUTF8(rt::msg<id>(titles, "objectAtIndex:"_sel, NSUInteger{2})), "Next Workday");
}

TEST(PopUpButton, SelectionByIndexTagAndValue) {
  auto popUp = makeDayPopUp();
  EXPECT_TRUE(rt::msg<BOOL>(popUp, "selectItemWithTag:"_sel, 12L));
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "indexOfSelectedItem"_sel), 2);
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "selectedTag"_sel), 12);
  EXPECT_FALSE(rt::msg<BOOL>(popUp, "selectItemWithTag:"_sel, 99L));
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "indexOfSelectedItem"_sel), 2);
  // Its value is the chosen index, which is what a binding of the selection carries.
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "integerValue"_sel), 2);
  rt::msg<void>(popUp, "setIntegerValue:"_sel, 1L);
  EXPECT_EQ(toUTF8(rt::msg<id>(popUp, "titleOfSelectedItem"_sel)), "Tomorrow");
  // The chosen entry carries the check mark, the others none.
  EXPECT_EQ(rt::msg<NSInteger>(rt::msg<id>(popUp, "itemAtIndex:"_sel, 1L), "state"_sel), NSOnState);
  EXPECT_EQ(rt::msg<NSInteger>(rt::msg<id>(popUp, "itemAtIndex:"_sel, 2L), "state"_sel),
            NSOffState);
  rt::msg<void>(popUp, "selectItemAtIndex:"_sel, -1L);
  EXPECT_EQ(rt::msg<id>(popUp, "selectedItem"_sel), nil);
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "selectedTag"_sel), -1);
}

TEST(PopUpButton, PickChoosesTheEntryAndSendsTheButtonsAction) {
  auto recorder = makeRecorder();
  auto popUp = makeDayPopUp();
  control_tests::target(popUp, recorder);
  EXPECT_TRUE(rt::msg<BOOL>(popUp, "_userSelectItemAtIndex:"_sel, 1L));
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "indexOfSelectedItem"_sel), 1);
  ASSERT_EQ(recorder->senders.size(), 1u);
  EXPECT_EQ(recorder->senders[0], popUp.get());
}

TEST(PopUpButton, PickOfAnEntryWithItsOwnActionSendsThatInstead) {
  auto buttonTarget = makeRecorder();
  auto itemTarget = makeRecorder();
  auto popUp = makeDayPopUp();
  control_tests::target(popUp, buttonTarget);
  control_tests::target(rt::msg<id>(popUp, "itemAtIndex:"_sel, 2L), itemTarget);
  EXPECT_TRUE(rt::msg<BOOL>(popUp, "_userSelectItemAtIndex:"_sel, 2L));
  EXPECT_TRUE(buttonTarget->senders.empty());
  EXPECT_EQ(itemTarget->senders.size(), 1u);
}

TEST(PopUpButton, PickIsRefusedWhenTheButtonOrTheEntryIsDisabledOrMissing) {
  auto recorder = makeRecorder();
  auto popUp = makeDayPopUp();
  control_tests::target(popUp, recorder);
  rt::msg<void>(rt::msg<id>(popUp, "itemAtIndex:"_sel, 1L), "setEnabled:"_sel, NO);
  EXPECT_FALSE(rt::msg<BOOL>(popUp, "_userSelectItemAtIndex:"_sel, 1L));
  EXPECT_FALSE(rt::msg<BOOL>(popUp, "_userSelectItemAtIndex:"_sel, 3L));
  rt::msg<void>(popUp, "setEnabled:"_sel, NO);
  EXPECT_FALSE(rt::msg<BOOL>(popUp, "_userSelectItemAtIndex:"_sel, 2L));
  EXPECT_EQ(rt::msg<NSInteger>(popUp, "indexOfSelectedItem"_sel), 0);
  EXPECT_TRUE(recorder->senders.empty());
}
