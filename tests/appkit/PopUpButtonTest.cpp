// A person's pick from a pop-up button's menu.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

// Builds three entries with the tags 10, 11 and 12. The tags differ from the indexes 0, 1 and 2,
// so code that took one for the other would fail the tests.
rt::Ref<NSPopUpButton> makeDayPopUp() {
  auto popUp = makeView<NSPopUpButton>();
  sel::addItemsWithTitles(popUp,
                          NSArray::make({"Today"_ns, "Tomorrow"_ns, "Next Workday"_ns}).get());
  for (NSInteger i = 0; i < 3; ++i) sel::setTag(sel::itemAtIndex(popUp, i), 10 + i);
  return popUp;
}

}  // namespace

TEST(PopUpButton, ItemsAreMenuItemsAndTheFirstAddedIsChosen) {
  auto popUp = makeDayPopUp();
  id items = sel::itemArray(sel::menu(popUp));
  EXPECT_EQ(sel::count(items), 3u);
  EXPECT_TRUE(sel::isKindOfClass(sel::objectAtIndex(items, 1), NSMenuItem::classObject()));
  // No test code has selected anything yet; the choice of index 0 comes from adding the entries.
  EXPECT_EQ(sel::indexOfSelectedItem(popUp), 0);
  EXPECT_EQ(toUTF8(sel::titleOfSelectedItem(popUp)), "Today");
  id titles = sel::itemTitles(popUp);
  EXPECT_EQ(toUTF8(sel::objectAtIndex(titles, 2)), "Next Workday");
}

TEST(PopUpButton, SelectionByTagKeepsTheChoiceForAnUnknownTag) {
  auto popUp = makeDayPopUp();
  EXPECT_TRUE(sel::selectItemWithTag(popUp, 12));
  EXPECT_EQ(sel::indexOfSelectedItem(popUp), 2);
  EXPECT_EQ(sel::selectedTag(popUp), 12);
  // No entry has the tag 99. The call reports that, and index 2 from the earlier selection stays
  // instead of being cleared.
  EXPECT_FALSE(sel::selectItemWithTag(popUp, 99));
  EXPECT_EQ(sel::indexOfSelectedItem(popUp), 2);
}

// Its value is the chosen index, which is what a binding of the selection carries; the chosen
// entry carries the check mark, the others none.
TEST(PopUpButton, TheValueIsTheChosenIndexAndOnlyTheChosenEntryIsChecked) {
  auto popUp = makeDayPopUp();
  sel::selectItemAtIndex(popUp, 2);
  EXPECT_EQ(sel::integerValue(popUp), 2);
  // Writing the value moves the choice from 2 to 1, so the check mark has to leave one entry as it
  // reaches the other.
  sel::setIntegerValue(popUp, 1);
  EXPECT_EQ(toUTF8(sel::titleOfSelectedItem(popUp)), "Tomorrow");
  EXPECT_EQ(sel::state(sel::itemAtIndex(popUp, 1)), NSOnState);
  EXPECT_EQ(sel::state(sel::itemAtIndex(popUp, 2)), NSOffState);
}

TEST(PopUpButton, ChoosingMinusOneChoosesNothing) {
  auto popUp = makeDayPopUp();
  sel::selectItemAtIndex(popUp, -1);
  EXPECT_EQ(sel::selectedItem(popUp), nil);
  // With nothing chosen the tag reads -1, which none of these entries has.
  EXPECT_EQ(sel::selectedTag(popUp), -1);
  // Entry 0 was chosen when the menu was filled, so it is the one that must lose its mark.
  EXPECT_EQ(sel::state(sel::itemAtIndex(popUp, 0)), NSOffState);
}

TEST(PopUpButton, PickChoosesTheEntryAndSendsTheButtonsAction) {
  auto recorder = makeRecorder();
  auto popUp = makeDayPopUp();
  control_tests::target(popUp, recorder);
  EXPECT_TRUE(sel::_userSelectItemAtIndex(popUp, 1));
  EXPECT_EQ(sel::indexOfSelectedItem(popUp), 1);
  ASSERT_EQ(recorder->senders.size(), 1u);
  // The sender is the button, not the menu entry that was picked.
  EXPECT_EQ(recorder->senders[0], popUp.get());
}

TEST(PopUpButton, PickOfAnEntryWithItsOwnActionSendsThatInstead) {
  auto buttonTarget = makeRecorder();
  auto itemTarget = makeRecorder();
  auto popUp = makeDayPopUp();
  control_tests::target(popUp, buttonTarget);
  // Only this entry gets a target of its own; the button keeps its target, so the empty recorder
  // below shows that the entry's action replaces the button's.
  control_tests::target(sel::itemAtIndex(popUp, 2), itemTarget);
  EXPECT_TRUE(sel::_userSelectItemAtIndex(popUp, 2));
  EXPECT_TRUE(buttonTarget->senders.empty());
  EXPECT_EQ(itemTarget->senders.size(), 1u);
}

// Takes the refusals one at a time: entry 1 is disabled, index 3 is one past the last, and entry 2
// is enabled but sits in a disabled button. The button is disabled last, since otherwise it could
// account for the earlier refusals.
TEST(PopUpButton, PickIsRefusedWhenTheButtonOrTheEntryIsDisabledOrMissing) {
  auto recorder = makeRecorder();
  auto popUp = makeDayPopUp();
  control_tests::target(popUp, recorder);
  sel::setEnabled(sel::itemAtIndex(popUp, 1), NO);
  EXPECT_FALSE(sel::_userSelectItemAtIndex(popUp, 1));
  EXPECT_FALSE(sel::_userSelectItemAtIndex(popUp, 3));
  sel::setEnabled(popUp, NO);
  EXPECT_FALSE(sel::_userSelectItemAtIndex(popUp, 2));
  // The first entry is still chosen and nothing was sent, so a refused pick leaves no trace.
  EXPECT_EQ(sel::indexOfSelectedItem(popUp), 0);
  EXPECT_TRUE(recorder->senders.empty());
}
