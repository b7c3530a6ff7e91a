// A person's clicks on buttons, and what a button keeps in its cell.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

namespace {

// Clicks buttons through performClick and checks the state and the action that follow, then checks
// that a button and its cell share one set of properties. The click tests give each button a
// recorder as its target, and the recorder lists the sender of each action it receives. Type and
// starting state are set before the click, and the results are read from the button afterwards.
// The property tests work from a table of function pairs, one to set a value and one to check it.
struct ClickCase {
  const char* name;
  NSButtonType type;
  NSInteger before;
  NSInteger after;
};

}  // namespace

// A check box and the toggles flip, a radio button turns on, momentary buttons keep their
// state; every click sends the action once, from the button.
TEST(Button, ClickChangesTheStateAsTheButtonTypeSaysAndSendsTheAction) {
  const ClickCase cases[] = {
      {"check box turns on", NSSwitchButton, NSOffState, NSOnState},
      {"check box turns off", NSSwitchButton, NSOnState, NSOffState},
      {"radio turns on", NSRadioButton, NSOffState, NSOnState},
      {"radio stays on", NSRadioButton, NSOnState, NSOnState},
      {"momentary change keeps its state", NSMomentaryChangeButton, NSOffState, NSOffState},
      {"momentary push-in keeps its state", NSMomentaryPushInButton, NSOffState, NSOffState},
      {"push on push off flips", NSPushOnPushOffButton, NSOnState, NSOffState},
      {"toggle flips", NSToggleButton, NSOffState, NSOnState},
  };
  // Each case gets its own recorder and button, so the count of one action cannot include a click
  // from an earlier row.
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto recorder = makeRecorder();
    auto button = makeView<NSButton>();
    control_tests::target(button, recorder);
    sel::setButtonType(button, c.type);
    sel::setState(button, c.before);
    sel::performClick(button, nil);
    EXPECT_EQ(sel::state(button), c.after);
    // Stops the test when the count is wrong, because the next line reads the first sender and
    // would run off an empty list.
    ASSERT_EQ(recorder->senders.size(), 1u);
    EXPECT_EQ(recorder->senders[0], button.get());
  }
}

TEST(Button, DisabledButtonIgnoresTheClick) {
  auto recorder = makeRecorder();
  auto box = makeView<NSButton>();
  control_tests::target(box, recorder);
  sel::setButtonType(box, NSSwitchButton);
  sel::setEnabled(box, NO);
  sel::performClick(box, nil);
  // The state was never set here, so this also relies on a new button starting off. Had the click
  // worked, the check box would now be on.
  EXPECT_EQ(sel::state(box), NSOffState);
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(Button, RadioClickTurnsOffTheRadiosBesideItThatShareItsAction) {
  // The radios must share a superview, as the click looks for the others of the group beside the
  // clicked button.
  auto group = makeView<NSView>();
  auto recorder = makeRecorder();
  rt::Ref<NSButton> radios[3];
  for (auto& radio : radios) {
    radio = makeView<NSButton>();
    sel::setButtonType(radio, NSRadioButton);
    control_tests::target(radio, recorder);
    sel::addSubview(group, radio.get());
  }
  // A radio button with another action belongs to another group, though it sits beside them.
  sel::setAction(radios[2], "otherGroup:"_sel);
  sel::setState(radios[2], NSOnState);
  // Two radios are now on, 0 in the group of the one to be clicked and 2 outside it. Clicking 1
  // must turn 0 off and leave 2 on, which tells a match by action from one by superview alone.
  sel::setState(radios[0], NSOnState);

  sel::performClick(radios[1], nil);
  EXPECT_EQ(sel::state(radios[0]), NSOffState);
  EXPECT_EQ(sel::state(radios[1]), NSOnState);
  EXPECT_EQ(sel::state(radios[2]), NSOnState);
}

namespace {

// Both functions receive the button and its cell, and each uses the one it needs. They are plain
// function pointers, so the lambdas in the table cannot capture anything.
struct PropertyCase {
  const char* name;
  void (*set)(NSButton* button, NSButtonCell* cell);
  void (*check)(NSButton* button, NSButtonCell* cell);
};

// Rows set a value on one object and check it on the other: most go from button to cell, while the
// tag and enabled rows go from cell to button. A value kept separately in each object would fail
// its row.
const PropertyCase propertyCases[] = {
    {"title", [](NSButton* b, NSButtonCell*) { sel::setTitle(b, "Send Later"_ns); },
     [](NSButton*, NSButtonCell* c) { EXPECT_EQ(toUTF8(sel::title(c)), "Send Later"); }},
    {"alternate title", [](NSButton* b, NSButtonCell*) { sel::setAlternateTitle(b, "Sending"_ns); },
     [](NSButton*, NSButtonCell* c) { EXPECT_EQ(toUTF8(sel::alternateTitle(c)), "Sending"); }},
    {"image position", [](NSButton* b, NSButtonCell*) { sel::setImagePosition(b, NSImageOnly); },
     [](NSButton*, NSButtonCell* c) { EXPECT_EQ(sel::imagePosition(c), NSImageOnly); }},
    {"bezel style", [](NSButton* b, NSButtonCell*) { sel::setBezelStyle(b, NSInlineBezelStyle); },
     [](NSButton*, NSButtonCell* c) { EXPECT_EQ(sel::bezelStyle(c), NSInlineBezelStyle); }},
    {"border", [](NSButton* b, NSButtonCell*) { sel::setBordered(b, NO); },
     [](NSButton*, NSButtonCell* c) { EXPECT_FALSE(sel::isBordered(c)); }},
    {"key equivalent", [](NSButton* b, NSButtonCell*) { sel::setKeyEquivalent(b, "\r"_ns); },
     [](NSButton*, NSButtonCell* c) { EXPECT_EQ(toUTF8(sel::keyEquivalent(c)), "\r"); }},
    {"tag set on the cell", [](NSButton*, NSButtonCell* c) { sel::setTag(c, 7); },
     [](NSButton* b, NSButtonCell*) { EXPECT_EQ(sel::tag(b), 7); }},
    {"enabled set on the cell", [](NSButton*, NSButtonCell* c) { sel::setEnabled(c, NO); },
     [](NSButton* b, NSButtonCell*) { EXPECT_FALSE(sel::isEnabled(b)); }},
    // A button's text value is its state, so setting it as text sets the state.
    {"text value is the state", [](NSButton* b, NSButtonCell*) { sel::setStringValue(b, "1"_ns); },
     [](NSButton* b, NSButtonCell* c) {
       // Setting the text "1" must turn the cell on, and reading the text back gives the state as
       // "1" again.
       EXPECT_EQ(sel::state(c), NSOnState);
       EXPECT_EQ(toUTF8(sel::stringValue(b)), "1");
     }},
};

}  // namespace

// What a button shows and how it looks live in its cell: set on either object, seen on both.
TEST(Button, PropertiesLiveInTheCellAndReachItThroughEitherObject) {
  for (const PropertyCase& c : propertyCases) {
    SCOPED_TRACE(c.name);
    auto button = makeView<NSButton>();
    // The checked cast proves that a new button already has a button cell. The test stops if it
    // has not, since the set and check functions need one.
    auto* cell = rt::cast<NSButtonCell>(sel::cell(button));
    ASSERT_TRUE(cell);
    c.set(button, cell);
    c.check(button, cell);
  }
}
