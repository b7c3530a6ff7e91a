// A text field's attributed value: what setting it does to the string value, and the attributes
// a plain string value reads with.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/appkit/NSTextField.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeView;

namespace {

// Gives each test a new text field and a way to read the attributes of its value.
class TextFieldAttributedString : public testing::Test {
 protected:
  // Declared before the field, so the pool exists while the field is made and is destroyed after
  // it. Objects autoreleased during a test stay alive until its end.
  rt::AutoreleasePool pool_;
  rt::Ref<NSTextField> field_ = makeView<NSTextField>();

  // Reads the attributes at index 0, so the value must have at least one character.
  NSDictionary* attributesOfValue() {
    NSRange range{};
    NSAttributedString* value = sel::attributedStringValue(field_);
    NSDictionary* attributes = sel::attributesAtIndex_effectiveRange(value, 0, &range);
    // Checks on every call that one run covers the whole value; otherwise the attributes at index
    // 0 would not speak for the rest of the text.
    EXPECT_EQ(range, NSMakeRange(0, sel::length(value)));
    return attributes;
  }
};

}  // namespace

TEST_F(TextFieldAttributedString, SettingItSetsTheStringValueAndKeepsItsAttributes) {
  // Only a colour is given. The comparison with this dictionary at the end shows that reading the
  // value back adds no font or paragraph style of the field's own.
  auto colored =
      NSDictionary::make({{NSForegroundColorAttributeName, sel::redColor(NSColor::classObject())}});
  auto text =
      rt::make<NSAttributedString>(sel::initWithString_attributes, "3 June 2015"_ns, colored.get());
  sel::setAttributedStringValue(field_, text);
  EXPECT_EQ(toUTF8(sel::stringValue(field_)), "3 June 2015");
  // The cell must report the same text as the field.
  EXPECT_EQ(toUTF8(sel::stringValue(sel::cell(field_))), "3 June 2015");
  EXPECT_TRUE(sel::isEqual(sel::attributedStringValue(field_), text));
  EXPECT_TRUE(sel::isEqual(attributesOfValue(), colored));
}

// Plain text reads with the field's own font, colour and alignment, or the system font and the
// control text colour when it was given none; a plain value replaces an attributed one.
TEST_F(TextFieldAttributedString, APlainValueReadsWithTheFieldsOwnFontColourAndAlignment) {
  // Leaves an attributed value behind, so that the plain one set next has something to replace.
  sel::setAttributedStringValue(
      field_, rt::make<NSAttributedString>(sel::initWithString, "earlier"_ns).get());
  sel::setStringValue(field_, "10:20"_ns);
  NSDictionary* defaults = attributesOfValue();
  EXPECT_EQ(toUTF8(sel::string(sel::attributedStringValue(field_))), "10:20");
  // Exactly font, colour and paragraph style, the three looked up below.
  EXPECT_EQ(sel::count(defaults), 3u);
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(defaults, NSFontAttributeName),
                           sel::systemFontOfSize(NSFont::classObject(), 13)));
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(defaults, NSForegroundColorAttributeName),
                           sel::controlTextColor(NSColor::classObject())));
  EXPECT_EQ(sel::alignment(sel::objectForKey(defaults, NSParagraphStyleAttributeName)),
            NSNaturalTextAlignment);

  NSFont* small = sel::systemFontOfSize(NSFont::classObject(), 11);
  NSColor* white = sel::whiteColor(NSColor::classObject());
  sel::setFont(field_, small);
  sel::setTextColor(field_, white);
  sel::setAlignment(field_, NSRightTextAlignment);
  EXPECT_EQ(sel::textColor(sel::cell(field_)), white);
  // The string is not set again, so the new font, colour and alignment have to reach a value the
  // field already had.
  NSDictionary* own = attributesOfValue();
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(own, NSFontAttributeName), small));
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(own, NSForegroundColorAttributeName), white));
  EXPECT_EQ(sel::alignment(sel::objectForKey(own, NSParagraphStyleAttributeName)),
            NSRightTextAlignment);
}
