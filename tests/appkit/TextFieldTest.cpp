// A person typing into text and token fields, and what the fields keep in their cells.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSTokenField.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeRecorder;
using control_tests::makeView;

// Types into fields with sel::_userTypeString, which answers whether the text was taken, and then
// reads the value back through the field or its cell. Where a recorder is the field's target, its
// senders show whether the action went out: accepted typing adds one entry, refused typing adds
// none and leaves the old value in place. A formatter, once set on the field, stands between the
// typed text and the object value and can refuse the text. The target and formatter are therefore
// attached before any typing.
TEST(TextField, TypingReplacesTheTextAndSendsTheAction) {
  auto recorder = makeRecorder();
  auto field = makeView<NSTextField>();
  control_tests::target(field, recorder);
  sel::setStringValue(field, "3"_ns);
  EXPECT_TRUE(sel::_userTypeString(field, "42"_ns));
  EXPECT_EQ(toUTF8(sel::stringValue(field)), "42");
  EXPECT_EQ(sel::integerValue(field), 42);
  // One sender, not two: the earlier setStringValue is a program's change and sends no action.
  ASSERT_EQ(recorder->senders.size(), 1u);
  EXPECT_EQ(recorder->senders[0], field.get());
}

TEST(TextField, LabelsAndDisabledFieldsTakeNoTyping) {
  auto recorder = makeRecorder();
  auto label = makeView<NSTextField>();
  auto disabled = makeView<NSTextField>();
  for (NSTextField* field : {label.get(), disabled.get()}) {
    control_tests::target(field, recorder);
    sel::setStringValue(field, "Leave at"_ns);
  }
  // Each field is blocked by one switch only, so a failure shows which of the two is not
  // respected.
  sel::setEditable(label, NO);
  sel::setEnabled(disabled, NO);
  for (NSTextField* field : {label.get(), disabled.get()}) {
    EXPECT_FALSE(sel::_userTypeString(field, "typed"_ns));
    EXPECT_EQ(toUTF8(sel::stringValue(field)), "Leave at");
  }
  EXPECT_TRUE(recorder->senders.empty());
}

TEST(TextField, OnlyAnEnabledFieldWhoseTextCanBeEditedOrSelectedTakesTheKeyboard) {
  struct {
    const char* name;
    BOOL enabled, editable, selectable, accepts;
  } cases[] = {
      {"editable field", YES, YES, YES, YES},
      {"selectable label", YES, NO, YES, YES},
      {"plain label", YES, NO, NO, NO},
      {"disabled field", NO, YES, YES, NO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = makeView<NSTextField>();
    sel::setEnabled(field, c.enabled);
    sel::setEditable(field, c.editable);
    // Selectability is set last so that the row's value stands even if setEditable also touches
    // it.
    sel::setSelectable(field, c.selectable);
    EXPECT_EQ(sel::acceptsFirstResponder(field), c.accepts);
  }
}

TEST(TextField, PlaceholderAndValueLiveInTheCell) {
  auto field = makeView<NSTextField>();
  id cell = sel::cell(field);
  sel::setPlaceholderString(field, "No date"_ns);
  EXPECT_EQ(toUTF8(sel::placeholderString(cell)), "No date");
  // The placeholder went in through the field and came out of the cell; the value takes the
  // opposite way, so neither side can hold a private copy.
  sel::setStringValue(cell, "Tomorrow"_ns);
  EXPECT_EQ(toUTF8(sel::stringValue(field)), "Tomorrow");
  // A field's text is kept as given at the time: a later change of the caller's string does
  // not reach it.
  auto typed = NSMutableString::make("draft");
  sel::setStringValue(field, typed.get());
  sel::appendString(typed, " changed"_ns);
  EXPECT_EQ(toUTF8(sel::stringValue(field)), "draft");
}

namespace {

// Reads whole numbers of 0 or more, as a counter field's formatter does.
struct CountFormatter : NSObject {
  DEFERRO_OBJECT(CountFormatter, NSObject);
  id text(id value) { return sel::description(value); }
  BOOL read(id* value, id text, id*) {
    std::string digits = toUTF8(text);
    // Empty text needs its own test, because find_first_not_of also returns npos for it and
    // std::stol throws when there are no digits. For "-2" the search stops at index 0, so a sign
    // is refused like a letter. On refusal *value stays unwritten.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return NO;
    *value = autoreleased(NSNumber::make(std::stol(digits)));
    return YES;
  }
};

}  // namespace

// Ties the two C++ methods to the formatter selectors, which is how a field that knows only the
// selectors can reach them.
DEFERRO_IMPLEMENT(CountFormatter, NSObject) {
  c.method<&CountFormatter::text>(sel::stringForObjectValue)
      .method<&CountFormatter::read>(sel::getObjectValue_forString_errorDescription);
}

TEST(TextField, AFormatterDecidesWhatTypingMeansAndRefusesWhatItCannotRead) {
  auto recorder = makeRecorder();
  auto formatter = rt::make<CountFormatter>();
  auto field = makeView<NSTextField>();
  control_tests::target(field, recorder);
  sel::setFormatter(field, formatter.get());
  EXPECT_TRUE(sel::_userTypeString(field, "12"_ns));
  // A number here shows that the field stores what read() produced and not the typed characters.
  EXPECT_TRUE(sel::isKindOfClass(sel::objectValue(field), NSNumber::classObject()));
  for (NSString* refused : {"-2"_ns, "three"_ns, ""_ns})
    EXPECT_FALSE(sel::_userTypeString(field, refused)) << toUTF8(refused);
  EXPECT_EQ(sel::integerValue(field), 12);
  // Four attempts were made, but only "12" was accepted, so the three refusals sent nothing.
  EXPECT_EQ(recorder->senders.size(), 1u);
}

TEST(TokenField, TokensAreTheValueAndTypedTextIsSplitAtCommas) {
  auto field = makeView<NSTokenField>();
  EXPECT_TRUE(sel::_userTypeString(field, "anna@example.org, bob@example.org,"_ns));
  id tokens = sel::objectValue(field);
  // The comma at the end closes the second token and does not open an empty third one.
  ASSERT_EQ(sel::count(tokens), 2u);
  EXPECT_EQ(toUTF8(sel::objectAtIndex(tokens, 1)), "bob@example.org");
  // The string value is rebuilt from the tokens with ", " between them, so the final comma that
  // was typed is gone.
  EXPECT_EQ(toUTF8(sel::stringValue(field)), "anna@example.org, bob@example.org");
}
