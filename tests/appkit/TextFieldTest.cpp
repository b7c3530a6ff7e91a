// A person typing into text and token fields, and what the fields keep in their cells.
#include <gtest/gtest.h>

#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTokenField.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSNumber.h"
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

TEST(TextField, OnlyAnEnabledFieldWhoseTextCanBeEditedOrSelectedTakesTheKeyboard) {
  struct {
    BOOL enabled, editable, selectable, accepts;
  } cases[] = {{YES, YES, YES, YES}, {YES, NO, YES, YES}, {YES, NO, NO, NO}, {NO, YES, YES, NO}};
  for (const auto& c : cases) {
    auto field = makeView<NSTextField>();
    rt::msg<void>(field, "setEnabled:"_sel, c.enabled);
    rt::msg<void>(field, "setEditable:"_sel, c.editable);
    rt::msg<void>(field, "setSelectable:"_sel, c.selectable);
    EXPECT_EQ(rt::msg<BOOL>(field, "acceptsFirstResponder"_sel), c.accepts)
        << c.enabled << c.editable << c.selectable;
  }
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

namespace {

// Reads whole numbers of 0 or more, as a counter field's formatter does.
struct CountFormatter : NSObject {
  DEFERRO_OBJECT(CountFormatter, NSObject);
  id text(id value) { return rt::msg<id>(value, "description"_sel); }
  BOOL read(id* value, id text, id*) {
    std::string digits = toUTF8(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return NO;
    *value = autoreleased(NSNumber::make(std::stol(digits)));
    return YES;
  }
};

}  // namespace

DEFERRO_IMPLEMENT(CountFormatter, NSObject) {
  c.method<&CountFormatter::text>("stringForObjectValue:")
      .method<&CountFormatter::read>("getObjectValue:forString:errorDescription:");
}

TEST(TextField, AFormatterDecidesWhatTypingMeansAndRefusesWhatItCannotRead) {
  auto recorder = makeRecorder();
  auto formatter = rt::adopt(rt::msg<id>(CountFormatter::classObject(), "new"_sel));
  auto field = makeView<NSTextField>();
  control_tests::target(field, recorder);
  rt::msg<void>(field, "setFormatter:"_sel, formatter.get());
  EXPECT_TRUE(rt::msg<BOOL>(field, "_userTypeString:"_sel, "12"_ns));
  EXPECT_TRUE(rt::msg<BOOL>(rt::msg<id>(field, "objectValue"_sel), "isKindOfClass:"_sel,
                            NSNumber::classObject()));
  for (NSString* refused : {"-2"_ns, "three"_ns, ""_ns})
    EXPECT_FALSE(rt::msg<BOOL>(field, "_userTypeString:"_sel, refused)) << toUTF8(refused);
  EXPECT_EQ(rt::msg<NSInteger>(field, "integerValue"_sel), 12);
  EXPECT_EQ(recorder->senders.size(), 1u);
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
