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

struct ClickCase {
  NSButtonType type;
  NSInteger before;
  NSInteger after;
};

}  // namespace

TEST(Button, ClickChangesTheStateAsTheButtonTypeSaysAndSendsTheAction) {
  const ClickCase cases[] = {
      {NSSwitchButton, NSOffState, NSOnState},
      {NSSwitchButton, NSOnState, NSOffState},
      {NSRadioButton, NSOffState, NSOnState},
      {NSRadioButton, NSOnState, NSOnState},
      {NSMomentaryChangeButton, NSOffState, NSOffState},
      {NSMomentaryPushInButton, NSOffState, NSOffState},
      {NSPushOnPushOffButton, NSOnState, NSOffState},
      {NSToggleButton, NSOffState, NSOnState},
  };
  for (const ClickCase& c : cases) {
    auto recorder = makeRecorder();
    auto button = makeView<NSButton>();
    control_tests::target(button, recorder);
    sel::setButtonType(button, c.type);
    sel::setState(button, c.before);
    sel::performClick(button, nil);
    EXPECT_EQ(sel::state(button), c.after) << "button type " << c.type;
    ASSERT_EQ(recorder->senders.size(), 1u) << "button type " << c.type;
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
  EXPECT_EQ(sel::state(box), NSOffState);
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(Button, RadioClickTurnsOffTheRadiosBesideItThatShareItsAction) {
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
  sel::setState(radios[0], NSOnState);

  sel::performClick(radios[1], nil);
  EXPECT_EQ(sel::state(radios[0]), NSOffState);
  EXPECT_EQ(sel::state(radios[1]), NSOnState);
  EXPECT_EQ(sel::state(radios[2]), NSOnState);
}

TEST(Button, PropertiesLiveInTheCellAndReachItThroughEitherObject) {
  auto button = makeView<NSButton>();
  auto* cell = rt::cast<NSButtonCell>(sel::cell(button));
  ASSERT_TRUE(cell);
  sel::setTitle(button, "Send Later"_ns);
  sel::setAlternateTitle(button, "Sending"_ns);
  sel::setImagePosition(button, NSImageOnly);
  sel::setBezelStyle(button, NSInlineBezelStyle);
  sel::setBordered(button, NO);
  sel::setTag(cell, 7);
  sel::setEnabled(cell, NO);

  EXPECT_EQ(toUTF8(sel::title(cell)), "Send Later");
  EXPECT_EQ(toUTF8(sel::alternateTitle(cell)), "Sending");
  EXPECT_EQ(sel::imagePosition(cell), NSImageOnly);
  EXPECT_EQ(sel::bezelStyle(cell), NSInlineBezelStyle);
  EXPECT_FALSE(sel::isBordered(cell));
  EXPECT_EQ(sel::tag(button), 7);
  EXPECT_FALSE(sel::isEnabled(button));
  // A button's text value is its state, so setting it as text sets the state.
  sel::setStringValue(button, "1"_ns);
  EXPECT_EQ(sel::state(cell), NSOnState);
  EXPECT_EQ(toUTF8(sel::stringValue(button)), "1");
}
