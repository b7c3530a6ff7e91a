// Strings: UTF-16 indexing, search, paths, numeric values, identity of literals.
#include <gtest/gtest.h>

#include <climits>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSString.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

namespace {

std::string text(id string) { return toUTF8(string); }

}  // namespace

TEST(NSString, LengthAndIndexesCountUTF16CodeUnits) {
  auto s = NSString::make("a\xF0\x9F\x98\x80" "b");  // a, U+1F600, b
  EXPECT_EQ(rt::msg<NSUInteger>(s, "length"_sel), 4u);
  EXPECT_EQ(rt::msg<unichar>(s, "characterAtIndex:"_sel, NSUInteger{1}), 0xD83D);
  EXPECT_EQ(rt::msg<unichar>(s, "characterAtIndex:"_sel, NSUInteger{2}), 0xDE00);
  EXPECT_EQ(rt::msg<unichar>(s, "characterAtIndex:"_sel, NSUInteger{3}), u'b');
  EXPECT_STREQ(rt::msg<const char*>(s, "UTF8String"_sel), "a\xF0\x9F\x98\x80" "b");
  // Cutting between the two halves of the emoji keeps each half as it is.
  EXPECT_EQ(text(rt::msg<NSString*>(s, "substringToIndex:"_sel, NSUInteger{2})), "a\xEF\xBF\xBD");

  ExpectFaults faults;
  EXPECT_EQ(rt::msg<unichar>(s, "characterAtIndex:"_sel, NSUInteger{4}), 0);
  EXPECT_EQ(rt::msg<id>(s, "substringWithRange:"_sel, NSMakeRange(3, 2)), nil);
  EXPECT_EQ(faults.count(), 2u);
}

TEST(NSString, MalformedUTF8BecomesReplacementCharacters) {
  // A lone continuation byte, a truncated sequence, an overlong encoding of '/': one
  // replacement each.
  auto s = NSString::make("x\x80y\xE2\x82z\xC0\xAF");
  EXPECT_EQ(s->utf16(), std::u16string_view(u"x\uFFFDy\uFFFDz\uFFFD"));
}

TEST(NSString, SearchOptions) {
  struct Case {
    const char* haystack;
    const char* needle;
    NSStringCompareOptions options;
    NSRange expected;
  };
  const NSRange none = NSNotFoundRange;
  const Case cases[] = {
      {"Hello hello", "hello", 0, {6, 5}},
      {"Hello hello", "HELLO", 0, none},
      {"Hello hello", "HELLO", NSCaseInsensitiveSearch, {0, 5}},
      {"Hello hello", "hello", NSBackwardsSearch, {6, 5}},
      {"abcabc", "abc", NSBackwardsSearch, {3, 3}},
      {"abcabc", "bc", NSAnchoredSearch, none},
      {"abcabc", "ab", NSAnchoredSearch, {0, 2}},
      {"abcabc", "BC", NSAnchoredSearch | NSBackwardsSearch | NSCaseInsensitiveSearch, {4, 2}},
      {"abcabc", "ab", NSAnchoredSearch | NSBackwardsSearch, none},
      {"abc", "", 0, none},
      {"", "", NSLiteralSearch, none},
      {"ab", "abc", 0, none},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T", NSCaseInsensitiveSearch, {0, 2}},
  };
  for (const Case& c : cases) {
    auto haystack = NSString::make(c.haystack);
    auto needle = NSString::make(c.needle);
    EXPECT_EQ(rt::msg<NSRange>(haystack, "rangeOfString:options:"_sel, needle.get(), c.options),
              c.expected)
        << c.haystack << " / " << c.needle << " / " << c.options;
  }
  EXPECT_EQ(rt::msg<NSRange>("abcabc"_ns, "rangeOfString:"_sel, "ca"_ns), NSMakeRange(2, 2));
}

TEST(NSString, PathOperations) {
  struct Case {
    const char* path;
    const char* last;
    const char* extension;
    const char* withoutExtension;
    const char* parent;
  };
  const Case cases[] = {
      {"/tmp/scratch.tiff", "scratch.tiff", "tiff", "/tmp/scratch", "/tmp"},
      {"/tmp/lock/", "lock", "", "/tmp/lock", "/tmp"},
      {"/tmp/", "tmp", "", "/tmp", "/"},
      {"/tmp", "tmp", "", "/tmp", "/"},
      {"/", "/", "", "/", "/"},
      {"scratch.tiff", "scratch.tiff", "tiff", "scratch", ""},
      {"a.b/c", "c", "", "a.b/c", "a.b"},
      {"/x/.hidden", ".hidden", "", "/x/.hidden", "/x"},
      {"archive.tar.gz", "archive.tar.gz", "gz", "archive.tar", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    auto path = NSString::make(c.path);
    EXPECT_EQ(text(rt::msg<NSString*>(path, "lastPathComponent"_sel)), c.last) << c.path;
    EXPECT_EQ(text(rt::msg<NSString*>(path, "pathExtension"_sel)), c.extension) << c.path;
    EXPECT_EQ(text(rt::msg<NSString*>(path, "stringByDeletingPathExtension"_sel)),
              c.withoutExtension)
        << c.path;
    EXPECT_EQ(text(rt::msg<NSString*>(path, "stringByDeletingLastPathComponent"_sel)), c.parent)
        << c.path;
  }

  struct Join {
    const char* base;
    const char* component;
    const char* expected;
  };
  const Join joins[] = {
      {"/tmp", "scratch.tiff", "/tmp/scratch.tiff"},
      {"/tmp/", "/scratch.tiff", "/tmp/scratch.tiff"},
      {"/", "scratch.tiff", "/scratch.tiff"},
      {"", "scratch.tiff", "scratch.tiff"},
      {"/tmp", "", "/tmp"},
  };
  for (const Join& j : joins)
    EXPECT_EQ(text(rt::msg<NSString*>(NSString::make(j.base), "stringByAppendingPathComponent:"_sel,
                                      NSString::make(j.component).get())),
              j.expected)
        << j.base << " + " << j.component;
  EXPECT_EQ(text(rt::msg<NSString*>("/tmp/scratch.old/"_ns, "stringByAppendingPathExtension:"_sel,
                                    "tiff"_ns)),
            "/tmp/scratch.old.tiff");
}

TEST(NSString, NumericValuesReadTheLeadingNumber) {
  struct Case {
    const char* text;
    int intValue;
    NSInteger integerValue;
    double doubleValue;
    bool boolValue;
  };
  const Case cases[] = {
      {"42", 42, 42, 42.0, true},
      {"  -17 apples", -17, -17, -17.0, true},
      {"+3.75", 3, 3, 3.75, true},
      {"1e3", 1, 1, 1000.0, true},
      {"99999999999", INT_MAX, 99999999999L, 99999999999.0, true},
      {"-99999999999", INT_MIN, -99999999999L, -99999999999.0, true},
      {"-0", 0, 0, 0.0, false},
      {"abc", 0, 0, 0.0, false},
      {"YES", 0, 0, 0.0, true},
      {"true", 0, 0, 0.0, true},
      {"no", 0, 0, 0.0, false},
      {" 0007", 7, 7, 7.0, true},
      {"", 0, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    auto s = NSString::make(c.text);
    EXPECT_EQ(rt::msg<int>(s, "intValue"_sel), c.intValue) << c.text;
    EXPECT_EQ(rt::msg<NSInteger>(s, "integerValue"_sel), c.integerValue) << c.text;
    EXPECT_DOUBLE_EQ(rt::msg<double>(s, "doubleValue"_sel), c.doubleValue) << c.text;
    EXPECT_EQ(rt::msg<BOOL>(s, "boolValue"_sel), c.boolValue) << c.text;
  }
}

TEST(NSString, MutableAndImmutableWithTheSameTextAreEqualAndHashAlike) {
  auto mutableText = NSMutableString::make("Deferro");
  EXPECT_TRUE(rt::msg<BOOL>("Deferro"_ns, "isEqual:"_sel, mutableText.get()));
  EXPECT_EQ(rt::msg<NSUInteger>("Deferro"_ns, "hash"_sel),
            rt::msg<NSUInteger>(mutableText, "hash"_sel));
  EXPECT_FALSE(rt::msg<BOOL>("Deferro"_ns, "isEqual:"_sel, "deferro"_ns));

  // The copy of a mutable string is immutable and does not follow later changes.
  auto frozen = rt::adopt(rt::msg<NSString*>(mutableText, "copy"_sel));
  rt::msg<void>(mutableText, "appendString:"_sel, " Mail"_ns);
  EXPECT_EQ(text(mutableText), "Deferro Mail");
  EXPECT_EQ(text(frozen), "Deferro");
  EXPECT_FALSE(rt::msg<BOOL>(frozen, "respondsToSelector:"_sel, "appendString:"_sel));
  // An immutable string's copy is the string itself.
  auto same = rt::adopt(rt::msg<id>(frozen, "copy"_sel));
  EXPECT_EQ(same.get(), frozen.get());
  // UTF8String follows the mutation.
  rt::msg<void>(mutableText, "setString:"_sel, "x"_ns);
  EXPECT_STREQ(rt::msg<const char*>(mutableText, "UTF8String"_sel), "x");
}

TEST(NSString, MutableEditsInPlaceAndRefusesRangesBeyondTheText) {
  auto text16 = NSMutableString::make("Send later");
  rt::msg<void>(text16, "insertString:atIndex:"_sel, "it "_ns, NSUInteger{5});
  rt::msg<void>(text16, "replaceCharactersInRange:withString:"_sel, NSMakeRange(0, 4), "Mail"_ns);
  rt::msg<void>(text16, "deleteCharactersInRange:"_sel, NSMakeRange(8, 5));
  EXPECT_EQ(text(text16), "Mail it ");
  rt::msg<void>(text16, "insertString:atIndex:"_sel, "!"_ns, NSUInteger{8});
  EXPECT_EQ(text(text16), "Mail it !");

  ExpectFaults faults;
  rt::msg<void>(text16, "insertString:atIndex:"_sel, "x"_ns, NSUInteger{10});
  rt::msg<void>(text16, "deleteCharactersInRange:"_sel, NSMakeRange(5, 5));
  ASSERT_EQ(faults.count(), 2u);
  EXPECT_EQ(faults.lines()[1],
            "-[NSMutableString deleteCharactersInRange:]: range {5, 5} beyond length 9");
  EXPECT_EQ(text(text16), "Mail it !");
}

TEST(NSString, LiteralsAreOneObjectPerTextAndOutliveReleases) {
  NSString* first = "Outbox"_ns;
  rt::releaseObject(first);
  rt::releaseObject(first);
  EXPECT_EQ(first, "Outbox"_ns);
  EXPECT_EQ(text(first), "Outbox");
}

TEST(NSString, CaseComparisonSplittingAndReplacing) {
  EXPECT_EQ(text(rt::msg<NSString*>("Stra\xC3\x9F" "e"_ns, "uppercaseString"_sel)), "STRASSE");
  EXPECT_EQ(text(rt::msg<NSString*>("\xC3\x89T\xC3\x89"_ns, "lowercaseString"_sel)),
            "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(rt::msg<NSComparisonResult>("abc"_ns, "compare:"_sel, "abd"_ns), NSOrderedAscending);
  EXPECT_EQ(rt::msg<NSComparisonResult>("abc"_ns, "compare:"_sel, "ab"_ns), NSOrderedDescending);
  EXPECT_EQ(rt::msg<NSComparisonResult>("abc"_ns, "compare:"_sel, "abc"_ns), NSOrderedSame);
  EXPECT_TRUE(rt::msg<BOOL>("Deferro"_ns, "hasPrefix:"_sel, "Def"_ns));
  EXPECT_FALSE(rt::msg<BOOL>("Deferro"_ns, "hasPrefix:"_sel, ""_ns));
  EXPECT_TRUE(rt::msg<BOOL>("Deferro"_ns, "hasSuffix:"_sel, "rro"_ns));

  auto parts = rt::msg<NSArray*>("a,,b,"_ns, "componentsSeparatedByString:"_sel, ","_ns);
  ASSERT_EQ(parts->count(), 4u);
  EXPECT_EQ(text(parts->objectAtIndex(0)), "a");
  EXPECT_EQ(text(parts->objectAtIndex(1)), "");
  EXPECT_EQ(text(parts->objectAtIndex(2)), "b");
  EXPECT_EQ(text(parts->objectAtIndex(3)), "");
  EXPECT_EQ(text(rt::msg<NSString*>(parts, "componentsJoinedByString:"_sel, "+"_ns)), "a++b+");

  EXPECT_EQ(text(rt::msg<NSString*>("aXXbXX"_ns, "stringByReplacingOccurrencesOfString:withString:"_sel,
                                    "XX"_ns, "X"_ns)),
            "aXbX");
  EXPECT_EQ(text(rt::msg<NSString*>("abc"_ns, "stringByReplacingOccurrencesOfString:withString:"_sel,
                                    ""_ns, "X"_ns)),
            "abc");
  EXPECT_TRUE(rt::msg<BOOL>("Deferro"_ns, "containsString:"_sel, "ferr"_ns));
  EXPECT_FALSE(rt::msg<BOOL>("Deferro"_ns, "containsString:"_sel, ""_ns));
}

TEST(NSString, ClassFactoriesMakeInstancesOfTheReceiver) {
  id mutableText = rt::msg<id>(NSMutableString::classObject(), "stringWithString:"_sel, "ab"_ns);
  ASSERT_TRUE(rt::dynamicCast<NSMutableString>(mutableText));
  rt::msg<void>(mutableText, "appendString:"_sel, "c"_ns);
  EXPECT_EQ(text(mutableText), "abc");
  EXPECT_EQ(text(rt::msg<id>(NSString::classObject(), "stringWithUTF8String:"_sel,
                              static_cast<const char*>("\xC3\xA9"))),
            "\xC3\xA9");
  EXPECT_EQ(rt::msg<id>(NSString::classObject(), "stringWithUTF8String:"_sel,
                        static_cast<const char*>(nullptr)),
            nil);
  EXPECT_EQ(toUTF8(nil), "");
}
