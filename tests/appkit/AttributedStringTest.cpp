// Attributed strings: runs of attributes over UTF-16 ranges, how each change splits and joins
// them, and equality by characters and attributes at every index.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSMutableAttributedString.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

namespace {

// Checks attributed strings by reducing them to their runs. mutableText and colored build the
// texts and their one-entry attribute dictionaries, a test changes the text, and spansOf turns the
// result into a list that is compared with a literal one. Where calls are meant to be refused, an
// ExpectFaults is created before them, and its count shows how many were.
class AttributedString : public testing::Test {
 protected:
  // Lives as long as the fixture, so objects autoreleased during a test stay valid until its body
  // has ended.
  rt::AutoreleasePool pool_;

  NSColor* red() { return sel::redColor(NSColor::classObject()); }
  NSColor* white() { return sel::whiteColor(NSColor::classObject()); }
  NSFont* font() { return sel::systemFontOfSize(NSFont::classObject(), 12); }

  rt::Ref<NSDictionary> colored(NSColor* color) {
    return NSDictionary::make({{NSForegroundColorAttributeName, color}});
  }

  rt::Ref<NSMutableAttributedString> mutableText(const char* text, NSDictionary* attributes) {
    return rt::make<NSMutableAttributedString>(sel::initWithString_attributes,
                                               NSString::make(text).get(), attributes);
  }
};

// Holds the number of attributes, not which ones, so a red run and a white run both read as 1.
// Tests that care about the value look the dictionary up separately.
struct Span {
  NSUInteger location;
  NSUInteger length;
  std::size_t attributeCount;
};

// Walks the string from effective range to effective range, as text drawing does.
std::vector<Span> spansOf(NSAttributedString* text) {
  std::vector<Span> spans;
  NSUInteger index = 0;
  // Each effective range must reach past index, or the loop would not end. For runs of 3, 4 and 3
  // units, index goes 0, 3, 7, 10 and stops at the length; an empty string gives no spans.
  while (index < sel::length(text)) {
    NSRange range{};
    NSDictionary* attributes = sel::attributesAtIndex_effectiveRange(text, index, &range);
    spans.push_back({range.location, range.length, sel::count(attributes)});
    index = range.location + range.length;
  }
  return spans;
}

// EXPECT_EQ on two vectors of Span needs this operator.
bool operator==(const Span& a, const Span& b) {
  return a.location == b.location && a.length == b.length && a.attributeCount == b.attributeCount;
}

// GoogleTest finds this by its name and parameter type and uses it in failure messages; without it
// a Span would be printed as raw bytes.
void PrintTo(const Span& span, std::ostream* out) {
  *out << "{" << span.location << ", " << span.length << ": " << span.attributeCount << "}";
}

}  // namespace

TEST_F(AttributedString, LengthAndIndexesCountUTF16Units) {
  auto text = rt::make<NSAttributedString>(sel::initWithString_attributes,
                                           NSString::make("\U0001F559\u00A010:20").get(),
                                           colored(red()).get());
  // The clock face lies outside the basic plane and takes two units, the no-break space one and
  // "10:20" five: 2 + 1 + 5 = 8.
  EXPECT_EQ(sel::length(text), 8u);
  EXPECT_EQ(toUTF8(sel::string(text)), "\U0001F559\u00A010:20");
  NSRange range{};
  NSDictionary* attributes = sel::attributesAtIndex_effectiveRange(text, 7, &range);
  // Even when asked at the last index, the range covers the whole run from its start.
  EXPECT_EQ(range, NSMakeRange(0, 8));
  EXPECT_TRUE(sel::isEqual(attributes, colored(red())));
  // An index past the text is refused, as the platform refuses it.
  testing_support::ExpectFaults faults;
  // The text has 8 units, so 8 is the first index outside it.
  EXPECT_EQ(sel::attributesAtIndex_effectiveRange(text, 8, nullptr), nullptr);
  EXPECT_EQ(faults.count(), 1u);
}

TEST_F(AttributedString, PlainTextHasNoAttributesAndANilStringIsRefused) {
  auto plain = rt::make<NSAttributedString>(sel::initWithString, "10:20"_ns);
  EXPECT_EQ(sel::count(sel::attributesAtIndex_effectiveRange(plain, 0, nullptr)), 0u);
  auto empty = rt::make<NSAttributedString>(sel::initWithString, ""_ns);
  EXPECT_EQ(sel::length(empty), 0u);
  testing_support::ExpectFaults faults;
  // A refused initialiser leaves an empty reference, which tests as false.
  EXPECT_FALSE(rt::make<NSAttributedString>(sel::initWithString, static_cast<NSString*>(nil)));
  EXPECT_EQ(faults.count(), 1u);
}

TEST_F(AttributedString, SettingAttributesSplitsRunsAndEqualNeighboursJoin) {
  auto text = mutableText("0123456789", colored(red()));
  // Location 3 with length 4 covers indexes 3 to 6, so the one red run is cut into three.
  sel::setAttributes_range(text, colored(white()), NSMakeRange(3, 4));
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{0, 3, 1}, {3, 4, 1}, {7, 3, 1}}));
  EXPECT_TRUE(
      sel::isEqual(sel::attributesAtIndex_effectiveRange(text, 5, nullptr), colored(white())));
  // Nil clears the range; the same attributes again make one run of the whole.
  sel::setAttributes_range(text, nil, NSMakeRange(0, 5));
  // Clearing indexes 0 to 4 takes all of the first red run and two units of the white one, leaving
  // white at 5 and 6. The last two spans both count 1 but stay apart because their colours differ.
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{0, 5, 0}, {5, 2, 1}, {7, 3, 1}}));
  sel::setAttributes_range(text, colored(red()), NSMakeRange(0, 10));
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{0, 10, 1}}));
}

TEST_F(AttributedString, AddingAnAttributeKeepsTheOthersOfEachRun) {
  auto text = mutableText("0123456789", colored(red()));
  sel::setAttributes_range(text, nil, NSMakeRange(5, 5));
  // The range 3 to 6 crosses the border at 5. Indexes 3 and 4 now have colour and font, 5 and 6
  // the font alone, and 7 to 9 still nothing.
  sel::addAttribute_value_range(text, NSFontAttributeName, font(), NSMakeRange(3, 4));
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{0, 3, 1}, {3, 2, 2}, {5, 2, 1}, {7, 3, 0}}));
  NSDictionary* both = sel::attributesAtIndex_effectiveRange(text, 4, nullptr);
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(both, NSForegroundColorAttributeName), red()));
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(both, NSFontAttributeName), font()));
}

TEST_F(AttributedString, InsertedTextKeepsItsOwnAttributesAndShiftsTheRest) {
  auto text = mutableText("10:20", colored(red()));
  auto label =
      rt::make<NSAttributedString>(sel::initWithString, NSString::make("\U0001F559\u00A0").get());
  sel::insertAttributedString_atIndex(text, label, 0);
  EXPECT_EQ(toUTF8(sel::string(text)), "\U0001F559\u00A010:20");
  // The label's three units bring no attributes and do not take on the red of the text they push
  // along.
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{0, 3, 0}, {3, 5, 1}}));

  sel::insertAttributedString_atIndex(text, text, 4);  // into itself, inside a run
  EXPECT_EQ(toUTF8(sel::string(text)), "\U0001F559\u00A01\U0001F559\u00A010:200:20");
  // All 8 units go in after the red "1". The inserted label stays plain at 4, and the inserted red
  // "10:20" meets the red "0:20" that was cut off, so 5 + 4 units join into one run of 9.
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{0, 3, 0}, {3, 1, 1}, {4, 3, 0}, {7, 9, 1}}));

  auto tail = mutableText("!", colored(red()));
  // The source is also the target, so its old content must be what is appended: one unit becomes
  // two, joined in one run.
  sel::appendAttributedString(tail, tail);
  EXPECT_EQ(toUTF8(sel::string(tail)), "!!");
  EXPECT_EQ(spansOf(tail), (std::vector<Span>{{0, 2, 1}}));
}

TEST_F(AttributedString, ChangesOutsideTheTextAreRefusedAndChangeNothing) {
  auto text = mutableText("10:20", colored(red()));
  // copy hands over an owned reference, which adopt takes charge of.
  auto before = rt::adopt(sel::copy(text));
  testing_support::ExpectFaults faults;
  // Starts inside the text but ends at 6, one past its 5 units.
  sel::setAttributes_range(text, colored(white()), NSMakeRange(3, 3));
  // Even an empty range is refused when it starts beyond the end.
  sel::addAttribute_value_range(text, NSFontAttributeName, font(), NSMakeRange(6, 0));
  // The range is valid here; the nil value alone is the reason for the refusal.
  sel::addAttribute_value_range(text, NSFontAttributeName, nil, NSMakeRange(0, 1));
  sel::insertAttributedString_atIndex(text, text, 6);
  sel::appendAttributedString(text, nil);
  EXPECT_EQ(faults.count(), 5u);
  EXPECT_TRUE(sel::isEqual(text, before));
}

// Equal means the same characters with the same attributes at every index, however the runs
// came about; a copy is immutable and keeps what it had, whatever happens to its source.
TEST_F(AttributedString, EqualityCopiesAndTheCallersDictionary) {
  auto attributes = NSMutableDictionary::make({{NSForegroundColorAttributeName, red()}});
  auto whole = mutableText("10:20", attributes);
  // Changes the caller's dictionary after the string was made. The string must have kept its own
  // copy, or the next line would count 2 attributes instead of 1.
  attributes->setObjectForKey(font(), NSFontAttributeName);
  EXPECT_EQ(spansOf(whole), (std::vector<Span>{{0, 5, 1}}));

  auto pieced = mutableText("10", colored(red()));
  sel::appendAttributedString(pieced, mutableText(":20", colored(red())));
  EXPECT_TRUE(sel::isEqual(whole, pieced));
  // Equal objects must have equal hashes, even though these two were built in different ways.
  EXPECT_EQ(sel::hash(whole), sel::hash(pieced));
  EXPECT_FALSE(sel::isEqual(whole, mutableText("10:20", colored(white()))));
  EXPECT_FALSE(sel::isEqual(whole, mutableText("10:21", colored(red()))));
  // A plain string with the same characters is not equal to an attributed one.
  EXPECT_FALSE(sel::isEqual(whole, "10:20"_ns));

  auto copy = rt::adopt(sel::copy(whole));
  EXPECT_FALSE(sel::isKindOfClass(copy, NSMutableAttributedString::classObject()));
  // The copy does not merely refuse changes: it has no such method at all.
  EXPECT_FALSE(sel::respondsToSelector(copy, sel::setAttributes_range.sel()));
  sel::setAttributes_range(whole, nil, NSMakeRange(0, 5));
  // Compared with pieced, because whole has just lost its attributes.
  EXPECT_TRUE(sel::isEqual(copy, pieced));
  auto again = rt::adopt(sel::mutableCopy(copy));
  EXPECT_TRUE(sel::isKindOfClass(again, NSMutableAttributedString::classObject()));
  EXPECT_TRUE(sel::isEqual(again, copy));
}
