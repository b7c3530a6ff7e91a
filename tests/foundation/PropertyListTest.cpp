// Property-list files: every kind survives a round trip, broken files read as nil, and writes
// are whole or not at all.
#include <gtest/gtest.h>

#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray+PropertyList.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNull.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListNesting.h"
#include "platform/foundation/StringsTable.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The receiver class is a parameter because it decides whether the containers come back mutable. A
// file that cannot be read gives nil, so the tests check for refusal with a plain EXPECT_FALSE.
id readDictionary(Class cls, const std::string& path) {
  return sel::dictionaryWithContentsOfFile(cls, NSString::make(path));
}

// Arrays and dictionaries both go through this one selector. The result is false when the graph is
// refused, so every caller must check it before reading the file back.
BOOL write(id collection, const std::string& path, BOOL atomically) {
  return sel::writeToFile_atomically(collection, NSString::make(path), atomically);
}

// Values chosen to break a careless writer or parser: text with markup characters and a four-byte
// code point, empty text, data and array, bytes that include zero and '<', and containers nested
// three deep inside the root. 9007199254740993 is 2^53 + 1, which a double cannot hold: a number
// passed through one would come back as 9007199254740992. The mutable-container test also relies
// on the key "list" holding an array.
rt::Ref<NSDictionary> everyKind() {
  auto nested =
      NSArray::make({NSNumber::make(1).get(), "two"_ns,
                     NSDictionary::make({{"deep"_ns, NSNumber::make(true).get()}}).get()});
  return NSDictionary::make({
      {"text"_ns, NSString::make("Sp\xC3\xA4ter \xF0\x9F\x95\x90 <&>").get()},
      {"empty"_ns, NSString::make("").get()},
      {"yes"_ns, NSNumber::make(true).get()},
      {"no"_ns, NSNumber::make(false).get()},
      {"negative"_ns, NSNumber::make(-42).get()},
      {"large"_ns, NSNumber::make(9007199254740993LL).get()},
      {"real"_ns, NSNumber::make(0.1).get()},
      // Whole seconds: the XML form has no place for fractions, on the platform either.
      {"date"_ns, NSDate::make(472305600).get()},
      {"list"_ns, nested.get()},
      {"none"_ns, NSArray::make().get()},
      {"bytes"_ns, NSData::make(std::vector<std::uint8_t>{0, 1, 0xFF, '<', 0x80}).get()},
      {"nobytes"_ns, NSData::make().get()},
  });
}

TEST(PropertyList, EveryKindSurvivesARoundTripInBothWriteModes) {
  TemporaryFolder folder;
  auto original = everyKind();
  for (BOOL atomically : {NO, YES}) {
    // A file of its own for each mode, so that the second pass cannot read what the first one
    // wrote.
    std::string path = folder.path(atomically ? "atomic.plist" : "inplace.plist");
    ASSERT_TRUE(write(original, path, atomically));
    id read = readDictionary(NSDictionary::classObject(), path);
    ASSERT_TRUE(read);
    EXPECT_TRUE(original->isEqual(read)) << toUTF8(sel::description(read));
    // Kinds survive too, not only values: a boolean stays a boolean, a real stays real.
    auto* dictionary = rt::cast<NSDictionary>(read);
    EXPECT_EQ(rt::cast<NSNumber>(dictionary->objectForKey("yes"_ns))->kind(), NSNumber::Kind::Bool);
    EXPECT_EQ(rt::cast<NSNumber>(dictionary->objectForKey("real"_ns))->kind(),
              NSNumber::Kind::Floating);
    // Compared as an integer, since a comparison as doubles could not tell this value from its
    // even neighbour.
    EXPECT_EQ(rt::cast<NSNumber>(dictionary->objectForKey("large"_ns))->longLongValue(),
              9007199254740993LL);
  }
}

// Looks only for fragments that must be present, so indentation and the order of the surrounding
// lines may change without breaking it.
TEST(PropertyList, WritesThePlatformsXMLForm) {
  auto xml = PropertyList::toXML(NSDictionary::make({{"action"_ns, "-update"_ns}}));
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
  EXPECT_NE(xml->find("<key>action</key>"), std::string::npos);
  EXPECT_NE(xml->find("<string>-update</string>"), std::string::npos);
}

TEST(PropertyList, ArraysReadAndWriteAsWell) {
  TemporaryFolder folder;
  std::string path = folder.path("list.plist");
  auto original = NSArray::make({"a"_ns, NSNumber::make(2.5).get()});
  ASSERT_TRUE(write(original, path, YES));
  id read = sel::arrayWithContentsOfFile(NSArray::classObject(), NSString::make(path));
  EXPECT_TRUE(original->isEqual(read));
  // A file whose root is of the other kind is not what was asked for.
  EXPECT_FALSE(readDictionary(NSDictionary::classObject(), path));
}

// Refusal must come as nil for every sort of bad input: text cut short, markup that is wrong in
// itself, a path with no file, a folder in place of a file, and a nil path.
TEST(PropertyList, BrokenOrMissingFilesReadAsNil) {
  TemporaryFolder folder;
  auto xml = PropertyList::toXML(everyKind());
  ASSERT_TRUE(xml);
  // Every cut of the file is refused, none crashes.
  for (std::size_t length = 0; length < xml->size(); length += 11) {
    std::string path = folder.path("cut.plist");
    // Written as raw bytes, past the property-list writer. The assertion matters: without it a
    // failed write could leave no file, and the nil below would prove nothing about the parser.
    // Lengths run 0, 11, 22 and so on, starting with an empty file and stopping short of the whole
    // text.
    ASSERT_TRUE(FileContents::write(path, xml->substr(0, length), false));
    EXPECT_FALSE(readDictionary(NSDictionary::classObject(), path)) << length;
  }
  // In turn: no markup at all, a string closed by the wrong tag, a value without a key, and a
  // number with a letter after its digits. In the last, a good dictionary follows the bad number,
  // so a parser that skipped the number and took the next element would be caught.
  for (const char* text :
       {"not a property list", "<plist><dict><key>a</key><string>b</dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><integer>12x</integer><dict></dict></plist>"}) {
    ASSERT_TRUE(FileContents::write(folder.path("bad.plist"), text, false));
    EXPECT_FALSE(readDictionary(NSDictionary::classObject(), folder.path("bad.plist"))) << text;
  }
  EXPECT_FALSE(readDictionary(NSDictionary::classObject(), folder.path("absent.plist")));
  EXPECT_FALSE(readDictionary(NSDictionary::classObject(), folder.root()));
  EXPECT_FALSE(sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), nullptr));
}

TEST(PropertyList, NestingBeyondAnyRealListIsRefusedWithoutACrash) {
  // Wraps the inner text in the given number of arrays: depth 2 around "x" gives
  // <array><array>x</array></array>.
  auto arrays = [](std::size_t depth, const char* inner) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "<array>";
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += "</array>";
    return text;
  };
  auto plist = [](const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
  };
  // A parser that recursed once for each level without a limit could run out of stack here. The
  // next check is the exact edge, one level past the maximum.
  EXPECT_FALSE(PropertyList::fromBytes(plist(arrays(200000, ""))));
  EXPECT_FALSE(PropertyList::fromBytes(plist(arrays(maximumPropertyListNesting + 1, ""))));
  // Empty containers open nothing, so they do not count.
  id deepest =
      PropertyList::fromBytes(plist(arrays(maximumPropertyListNesting, "<array/><dict/>")));
  ASSERT_TRUE(deepest);
  // What the parser accepts at the limit, the writer must accept too, or a list that was read
  // could not be saved again.
  EXPECT_TRUE(PropertyList::toXML(deepest));
  // Strings tables in property-list form are read by the same parser.
  EXPECT_FALSE(StringsTable::parse(plist("<dict><key>k</key>" + arrays(200000, "") + "</dict>")));
}

TEST(PropertyList, AtomicWriteLeavesOnlyTheTarget) {
  TemporaryFolder folder;
  std::string path = folder.path("prefs.plist");
  ASSERT_TRUE(write(everyKind(), path, YES));
  // The second write replaces a file that already exists. Listing the folder then shows any
  // temporary file left behind by either write.
  ASSERT_TRUE(write(NSDictionary::make({{"k"_ns, "v"_ns}}), path, YES));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"prefs.plist"});
}

TEST(PropertyList, GraphWithoutAPropertyListFormIsNotWritten) {
  TemporaryFolder folder;
  std::string path = folder.path("refused.plist");
  struct Case {
    const char* name;
    rt::Ref<NSObject> graph;
  };
  // The two dates lie just outside the form's range in seconds from the start of 2001: year 9999
  // ends at 252423993599, below 2.6e11, and year 1 begins at -63113904000, above -6.4e10.
  const Case cases[] = {
      {"a key that is not a string", NSDictionary::make({{NSNumber::make(1).get(), "one"_ns}})},
      {"a null inside", NSArray::make({NSDictionary::make({{"null"_ns, NSNull::null()}}).get()})},
      // A class object must not pass for an instance of itself.
      {"a class object", NSArray::make({NSNumber::classObject()})},
      // The form's dates reach from year 1 to 9999; a later one must not be stored as another.
      {"a date after year 9999", NSArray::make({NSDate::make(2.6e11).get()})},
      {"a date before year 1", NSArray::make({NSDate::make(-6.4e10).get()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (BOOL atomically : {NO, YES}) EXPECT_FALSE(write(c.graph, path, atomically));
  }
  // Checked after both modes: even the in-place write must refuse the graph before it creates the
  // file.
  EXPECT_TRUE(folder.entries().empty());
}

TEST(PropertyList, MutableClassesReadMutableContainers) {
  TemporaryFolder folder;
  std::string path = folder.path("m.plist");
  ASSERT_TRUE(write(everyKind(), path, NO));
  // Mutability must reach the nested array, not only the root. The same file is then read through
  // the plain class, which shows that the receiver decides this and not the contents.
  id read = readDictionary(NSMutableDictionary::classObject(), path);
  ASSERT_TRUE(rt::dynamicCast<NSMutableDictionary>(read));
  EXPECT_TRUE(
      rt::dynamicCast<NSMutableArray>(rt::cast<NSDictionary>(read)->objectForKey("list"_ns)));
  id plain = readDictionary(NSDictionary::classObject(), path);
  EXPECT_FALSE(rt::dynamicCast<NSMutableDictionary>(plain));
  EXPECT_FALSE(
      rt::dynamicCast<NSMutableArray>(rt::cast<NSDictionary>(plain)->objectForKey("list"_ns)));
}

}  // namespace

// Every date from year 1 to 9999 is kept to the second, in the form's own text, also where the
// library underneath holds only 1933 to 2069; a text written elsewhere reads the same.
TEST(PropertyList, DatesOfEveryYearAreKeptToTheSecond) {
  struct Case {
    const char* text;
    double sinceReferenceDate;
  };
  // Seconds count from 1 January 2001 UTC. For 2 March 2026, 09:00, that is 9191 days of 86400
  // seconds plus 32400, or 794134800. 1900 had no 29 February, so a wrong leap rule shifts that
  // row by a day, and 2147483648 is 2^31, one more than a signed 32-bit count holds.
  const Case cases[] = {
      {"0001-01-01T00:00:00Z", -63113904000.0}, {"1900-03-01T12:00:00Z", -3182155200.0},
      {"2026-03-02T09:00:00Z", 794134800.0},    {"2069-01-19T03:14:08Z", 2147483648.0},
      {"2070-01-01T00:00:00Z", 2177452800.0},   {"2500-06-15T08:30:59Z", 15761205059.0},
      {"9999-12-31T23:59:59Z", 252423993599.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto xml = PropertyList::toXML(
        NSDictionary::make({{"when"_ns, NSDate::make(c.sinceReferenceDate).get()}}));
    ASSERT_TRUE(xml);
    // The text is checked before it is read back, since equal and opposite errors in writer and
    // parser would cancel out in a round trip alone.
    EXPECT_NE(xml->find(std::string("<date>") + c.text + "</date>"), std::string::npos) << *xml;
    auto* read = rt::dynamicCast<NSDictionary>(PropertyList::fromBytes(*xml));
    ASSERT_TRUE(read);
    auto* date = rt::dynamicCast<NSDate>(read->objectForKey("when"_ns));
    ASSERT_TRUE(date);
    // Exact equality is right here: whole seconds of this size fit a double without rounding.
    EXPECT_EQ(date->timeIntervalSinceReferenceDate(), c.sinceReferenceDate);
    // The date is copied inside an array, so the copy has to reach into a container and still
    // yield a date.
    auto* copy = rt::dynamicCast<NSArray>(PropertyList::deepCopy(NSArray::make({date})));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(rt::dynamicCast<NSDate>(copy->objectAtIndex(0)));
  }
}
