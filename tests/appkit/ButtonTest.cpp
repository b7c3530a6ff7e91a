// A person's clicks on buttons, and what a button keeps in its cell.
#include <gtest/gtest.h>

#include "platform/appkit/NSButton.h"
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
    rt::msg<void>(button, "setButtonType:"_sel, c.type);
    rt::msg<void>(button, "setState:"_sel, c.before);
    rt::msg<void>(button, "performClick:"_sel, nil);
    EXPECT_EQ(rt::msg<NSInteger>(button, "state"_sel), c.after) << "button type " << c.type;
    ASSERT_EQ(recorder->senders.size(), 1u) << "button type " << c.type;
    EXPECT_EQ(recorder->senders[0], button.get());
  }
}

TEST(Button, DisabledButtonIgnoresTheClick) {
  auto recorder = makeRecorder();
  auto box = makeView<NSButton>();
  control_tests::target(box, recorder);
  rt::msg<void>(box, "setButtonType:"_sel, NSSwitchButton);
  rt::msg<void>(box, "setEnabled:"_sel, NO);
  rt::msg<void>(box, "performClick:"_sel, nil);
  EXPECT_EQ(rt::msg<NSInteger>(box, "state"_sel), NSOffState);
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(Button, RadioClickTurnsOffTheRadiosBesideItThatShareItsAction) {
  auto group = makeView<NSView>();
  auto recorder = makeRecorder();
  rt::Ref<NSButton> radios[3];
  for (auto& radio : radios) {
    radio = makeView<NSButton>();
    rt::msg<void>(radio, "setButtonType:"_sel, NSRadioButton);
    control_tests::target(radio, recorder);
    rt::msg<void>(group, "addSubview:"_sel, radio.get());
  }
  // A radio button with another action belongs to another group, though it sits beside them.
  rt::msg<void>(radios[2], "setAction:"_sel, "otherGroup:"_sel);
  rt::msg<void>(radios[2], "setState:"_sel, NSInteger{NSOnState});
  rt::msg<void>(radios[0], "setState:"_sel, NSInteger{NSOnState});

  rt::msg<void>(radios[1], "performClick:"_sel, nil);
  EXPECT_EQ(rt::msg<NSInteger>(radios[0], "state"_sel), NSOffState);
  EXPECT_EQ(rt::msg<NSInteger>(radios[1], "state"_sel), NSOnState);
  EXPECT_EQ(rt::msg<NSInteger>(radios[2], "state"_sel), NSOnState);
}

TEST(Button, PropertiesLiveInTheCellAndReachItThroughEitherObject) {
  auto button = makeView<NSButton>();
  auto* cell = rt::msg<NSButtonCell*>(button, "cell"_sel);
  ASSERT_TRUE(cell);
  rt::msg<void>(button, "setTitle:"_sel, "Send Later"_ns);
  rt::msg<void>(button, "setAlternateTitle:"_sel, "Sending"_ns);
  rt::msg<void>(button, "setImagePosition:"_sel, NSImageOnly);
  rt::msg<void>(button, "setBezelStyle:"_sel, NSInlineBezelStyle);
  rt::msg<void>(button, "setBordered:"_sel, NO);
  rt::msg<void>(cell, "setTag:"_sel, 7L);
  rt::msg<void>(cell, "setEnabled:"_sel, NO);

  EXPECT_EQ(toUTF8(rt::msg<id>(cell, "title"_sel)), "Send Later");
  EXPECT_EQ(toUTF8(rt::msg<id>(cell, "alternateTitle"_sel)), "Sending");
  EXPECT_EQ(rt::msg<NSCellImagePosition>(cell, "imagePosition"_sel), NSImageOnly);
  EXPECT_EQ(rt::msg<NSBezelStyle>(cell, "bezelStyle"_sel), NSInlineBezelStyle);
  EXPECT_FALSE(rt::msg<BOOL>(cell, "isBordered"_sel));
  EXPECT_EQ(rt::msg<NSInteger>(button, "tag"_sel), 7);
  EXPECT_FALSE(rt::msg<BOOL>(button, "isEnabled"_sel));
  // A button's text value is its state, so setting it as text sets the state.
  rt::msg<void>(button, "setStringValue:"_sel, "1"_ns);
  EXPECT_EQ(rt::msg<NSInteger>(cell, "state"_sel), NSOnState);
  EXPECT_EQ(toUTF8(rt::msg<id>(button, "stringValue"_sel)), "1");
}
