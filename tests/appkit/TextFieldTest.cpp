// A person typing into text and token fields, and what the fields keep in their cells.
#include <gtest/gtest.h>

#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTokenField.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

TEST(TextField, TypingReplacesTheTextAndSendsTheAction) {
  auto recorder = makeRecorder();
  auto field = makeView<NSTextField>();
  control_tests::target(field, recorder);
  rt::msg<void>(field, "setStringValue:"_sel, "3"_ns);
  EXPECT_TRUE(rt::msg<BOOL>(field, "_userTypeString:"_sel, "42"_ns));
  EXPECT_EQ(toUTF8(rt::msg<id>(field, "stringValue"_sel)), "42");
  EXPECT_EQ(rt::msg<NSInteger>(field, "integerValue"_sel), 42);
  ASSERT_EQ(recorder->senders.size(), 1u);
  EXPECT_EQ(recorder->senders[0], field.get());
}

TEST(TextField, LabelsAndDisabledFieldsTakeNoTyping) {
  auto recorder = makeRecorder();
  auto label = makeView<NSTextField>();
  auto disabled = makeView<NSTextField>();
  for (NSTextField* field : {label.get(), disabled.get()}) {
    control_tests::target(field, recorder);
    rt::msg<void>(field, "setStringValue:"_sel, "Leave at"_ns);
  }
  rt::msg<void>(label, "setEditable:"_sel, NO);
  rt::msg<void>(disabled, "setEnabled:"_sel, NO);
  for (NSTextField* field : {label.get(), disabled.get()}) {
    EXPECT_FALSE(rt::msg<BOOL>(field, "_userTypeString:"_sel, "typed"_ns));
    EXPECT_EQ(toUTF8(rt::msg<id>(field, "stringValue"_sel)), "Leave at");
  }
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(TextField, PlaceholderAndValueLiveInTheCell) {
  auto field = makeView<NSTextField>();
  id cell = rt::msg<id>(field, "cell"_sel);
  rt::msg<void>(field, "setPlaceholderString:"_sel, "No date"_ns);
  EXPECT_EQ(toUTF8(rt::msg<id>(cell, "placeholderString"_sel)), "No date");
  rt::msg<void>(cell, "setStringValue:"_sel, "Tomorrow"_ns);
  EXPECT_EQ(toUTF8(rt::msg<id>(field, "stringValue"_sel)), "Tomorrow");
  // A field's text is kept as given at the time: a later change of the caller's string does
  // not reach it.
  auto typed = NSMutableString::make("draft");
  rt::msg<void>(field, "setStringValue:"_sel, typed.get());
  rt::msg<void>(typed, "appendString:"_sel, " changed"_ns);
  EXPECT_EQ(toUTF8(rt::msg<id>(field, "stringValue"_sel)), "draft");
}

TEST(TokenField, TokensAreTheValueAndTypedTextIsSplitAtCommas) {
  auto field = makeView<NSTokenField>();
  EXPECT_TRUE(
      rt::msg<BOOL>(field, "_userTypeString:"_sel, "anna@example.org, bob@example.org,"_ns));
  id tokens = rt::msg<id>(field, "objectValue"_sel);
  ASSERT_EQ(rt::msg<NSUInteger>(tokens, "count"_sel), 2u);
  EXPECT_EQ(toUTF8(rt::msg<id>(tokens, "objectAtIndex:"_sel, NSUInteger{1})), "bob@example.org");
  EXPECT_EQ(toUTF8(rt::msg<id>(field, "stringValue"_sel)), "anna@example.org, bob@example.org");
}
