// Strings: UTF-16 indexing, search, paths, numeric values, identity of literals.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

// Pins down string behaviour in cases that mostly run as tables of input and expected result. Text
// goes in as UTF-8, is indexed as UTF-16 and is compared again as UTF-8 through toUTF8, so lengths
// and ranges here count code units, not bytes. Calls beyond the end of the text are made under an
// ExpectFaults object, which counts the reported faults while the call returns an empty result or
// leaves the text alone. Mutable strings share the reading selectors with immutable ones and add
// edits in place.
TEST(NSString, LengthAndIndexesCountUTF16CodeUnits) {
  auto s = NSString::make(
      "a\xF0\x9F\x98\x80"
      "b");  // a, U+1F600, b
  // The emoji lies above U+FFFF and takes a surrogate pair, so the units are 1 + 2 + 1.
  EXPECT_EQ(sel::length(s), 4u);
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  EXPECT_EQ(sel::characterAtIndex(s, 1), 0xD83D);
  EXPECT_EQ(sel::characterAtIndex(s, 2), 0xDE00);
  EXPECT_EQ(sel::characterAtIndex(s, 3), u'b');
  EXPECT_STREQ(sel::UTF8String(s),
               "a\xF0\x9F\x98\x80"
               "b");
  // Cutting between the two halves of the emoji keeps each half as it is.
  EXPECT_EQ(toUTF8(sel::substringToIndex(s, 2)), "a\xEF\xBF\xBD");

  // Index 4 equals the length and is already out of range, and the range {3, 2} would end at 5.
  // Each reports one fault.
  ExpectFaults faults;
  EXPECT_EQ(sel::characterAtIndex(s, 4), 0);
  EXPECT_EQ(sel::substringWithRange(s, NSMakeRange(3, 2)), nil);
  EXPECT_EQ(faults.count(), 2u);
}

TEST(NSString, MalformedUTF8BecomesReplacementCharacters) {
  // A lone continuation byte, a truncated sequence, an overlong encoding of '/': one
  // replacement each.
  auto s = NSString::make("x\x80y\xE2\x82z\xC0\xAF");
  // E2 82 opens a three-byte sequence; the z found in place of the third byte ends it and is kept
  // as text.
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
  // An anchored search matches only at the start, or only at the end when combined with backwards:
  // BC in abcabc must then sit at 6 - 2 = 4. An empty needle is never found, not even in an empty
  // text. In the last case the accented letter is two bytes but one unit, hence length 2.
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
    EXPECT_EQ(sel::rangeOfString_options(haystack, needle, c.options), c.expected)
        << c.haystack << " / " << c.needle << " / " << c.options;
  }
  EXPECT_EQ(sel::rangeOfString("abcabc"_ns, "ca"_ns), NSMakeRange(2, 2));
}

TEST(NSString, PathOperations) {
  struct Case {
    const char* path;
    const char* last;
    const char* extension;
    const char* withoutExtension;
    const char* parent;
  };
  // Trailing slashes are ignored, so /tmp/lock/ has the last part lock. A leading dot does not
  // start an extension, and neither does a dot in a parent folder, as in a.b/c. The parent of a
  // bare name is empty, while the root is its own parent.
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
    EXPECT_EQ(toUTF8(sel::lastPathComponent(path)), c.last) << c.path;
    EXPECT_EQ(toUTF8(sel::pathExtension(path)), c.extension) << c.path;
    EXPECT_EQ(toUTF8(sel::stringByDeletingPathExtension(path)), c.withoutExtension) << c.path;
    EXPECT_EQ(toUTF8(sel::stringByDeletingLastPathComponent(path)), c.parent) << c.path;
  }

  struct Join {
    const char* base;
    const char* component;
    const char* expected;
  };
  // Exactly one slash ends up between the parts, whether both sides bring one or neither does. An
  // empty base or an empty component adds no slash.
  const Join joins[] = {
      {"/tmp", "scratch.tiff", "/tmp/scratch.tiff"},
      {"/tmp/", "/scratch.tiff", "/tmp/scratch.tiff"},
      {"/", "scratch.tiff", "/scratch.tiff"},
      {"", "scratch.tiff", "scratch.tiff"},
      {"/tmp", "", "/tmp"},
  };
  for (const Join& j : joins) {
    auto joined =
        sel::stringByAppendingPathComponent(NSString::make(j.base), NSString::make(j.component));
    EXPECT_EQ(toUTF8(joined), j.expected) << j.base << " + " << j.component;
  }
  // The trailing slash goes before the extension is added, and the extension already there stays.
  EXPECT_EQ(toUTF8(sel::stringByAppendingPathExtension("/tmp/scratch.old/"_ns, "tiff"_ns)),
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
  // Integer reads stop at the first character that is not a digit, so 1e3 gives 1 while the double
  // read takes the exponent and gives 1000. Values too large for int stop at its limits. The flag
  // is a separate reading: YES and true count as true although their number is 0.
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
    EXPECT_EQ(sel::intValue(s), c.intValue) << c.text;
    EXPECT_EQ(sel::integerValue(s), c.integerValue) << c.text;
    // This comparison treats 0.0 and -0.0 as equal, so the text -0 passes with either sign.
    EXPECT_DOUBLE_EQ(sel::doubleValue(s), c.doubleValue) << c.text;
    EXPECT_EQ(sel::boolValue(s), c.boolValue) << c.text;
  }
}

TEST(NSString, MutableAndImmutableWithTheSameTextAreEqualAndHashAlike) {
  auto mutableText = NSMutableString::make("Deferro");
  EXPECT_TRUE(sel::isEqual("Deferro"_ns, mutableText.get()));
  // Equal objects must hash alike, or a lookup by hash would miss a key held in the other kind of
  // string.
  EXPECT_EQ(sel::hash("Deferro"_ns), sel::hash(mutableText));
  EXPECT_FALSE(sel::isEqual("Deferro"_ns, "deferro"_ns));

  // The copy of a mutable string is immutable and does not follow later changes.
  auto frozen = rt::adopt(rt::cast<NSString>(sel::copy(mutableText)));
  sel::appendString(mutableText, " Mail"_ns);
  EXPECT_EQ(toUTF8(mutableText), "Deferro Mail");
  EXPECT_EQ(toUTF8(frozen), "Deferro");
  // The copy of a mutable string is of the plain class, so the editing selector is absent and not
  // merely refused.
  EXPECT_FALSE(sel::respondsToSelector(frozen, sel::appendString.sel()));
  // An immutable string's copy is the string itself.
  auto same = rt::adopt(sel::copy(frozen));
  EXPECT_EQ(same.get(), frozen.get());
  // UTF8String follows the mutation.
  sel::setString(mutableText, "x"_ns);
  EXPECT_STREQ(sel::UTF8String(mutableText), "x");
}

TEST(NSString, MutableEditsInPlaceAndRefusesRangesBeyondTheText) {
  auto text16 = NSMutableString::make("Send later");
  // The edits build on one another: Send later becomes Send it later, then Mail it later, and
  // deleting the five units from index 8 leaves Mail it with its trailing space.
  sel::insertString_atIndex(text16, "it "_ns, 5);
  sel::replaceCharactersInRange_withString(text16, NSMakeRange(0, 4), "Mail"_ns);
  sel::deleteCharactersInRange(text16, NSMakeRange(8, 5));
  EXPECT_EQ(toUTF8(text16), "Mail it ");
  // Index 8 equals the length, which is valid for an insertion and appends.
  sel::insertString_atIndex(text16, "!"_ns, 8);
  EXPECT_EQ(toUTF8(text16), "Mail it !");

  // The text now has 9 units. Inserting at 10 is past the end, and the range {5, 5} would end at
  // 10; both are refused whole, with no partial edit.
  ExpectFaults faults;
  sel::insertString_atIndex(text16, "x"_ns, 10);
  sel::deleteCharactersInRange(text16, NSMakeRange(5, 5));
  ASSERT_EQ(faults.count(), 2u);
  EXPECT_EQ(faults.lines()[1],
            "-[NSMutableString deleteCharactersInRange:]: range {5, 5} beyond length 9");
  EXPECT_EQ(toUTF8(text16), "Mail it !");
}

TEST(NSString, LiteralsAreOneObjectPerTextAndOutliveReleases) {
  NSString* first = "Outbox"_ns;
  // These releases have no matching retain, which would destroy an ordinary object; a literal must
  // survive them because every use of the same text shares it.
  rt::releaseObject(first);
  rt::releaseObject(first);
  EXPECT_EQ(first, "Outbox"_ns);
  EXPECT_EQ(toUTF8(first), "Outbox");
}

// Case mapping is Unicode's, not byte by byte (a sharp s upper-cases to two letters); replacing
// takes every occurrence, and an empty target replaces nothing.
TEST(NSString, CaseMappingAndReplacingMakeNewText) {
  struct Case {
    const char* name;
    // The call is deferred until the loop runs it, so a failure inside it is reported under the
    // name of its case.
    std::function<id()> result;
    const char* expected;
  };
  const Case cases[] = {
      {"uppercase of a sharp s", [] { return sel::uppercaseString("Straße"_ns); }, "STRASSE"},
      {"lowercase of accented capitals",
       [] { return sel::lowercaseString("\xC3\x89T\xC3\x89"_ns); }, "\xC3\xA9t\xC3\xA9"},
      {"replacing every occurrence",
       [] {
         return sel::stringByReplacingOccurrencesOfString_withString("aXXbXX"_ns, "XX"_ns, "X"_ns);
       },
       "aXbX"},
      {"replacing an empty target",
       [] { return sel::stringByReplacingOccurrencesOfString_withString("abc"_ns, ""_ns, "X"_ns); },
       "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toUTF8(c.result()), c.expected);
  }
}

// Comparison is by UTF-16 code unit, a prefix orders first; an empty string is no one's prefix
// and is contained in nothing, as on the platform.
TEST(NSString, ComparisonAndContainment) {
  EXPECT_EQ(sel::compare("abc"_ns, "abd"_ns), NSOrderedAscending);
  // With equal leading units the longer text orders last.
  EXPECT_EQ(sel::compare("abc"_ns, "ab"_ns), NSOrderedDescending);
  EXPECT_EQ(sel::compare("abc"_ns, "abc"_ns), NSOrderedSame);
  struct Case {
    const char* name;
    bool answer;
    bool expected;
  };
  const Case cases[] = {
      {"prefix", sel::hasPrefix("Deferro"_ns, "Def"_ns), true},
      {"empty prefix", sel::hasPrefix("Deferro"_ns, ""_ns), false},
      {"suffix", sel::hasSuffix("Deferro"_ns, "rro"_ns), true},
      {"contained", sel::containsString("Deferro"_ns, "ferr"_ns), true},
      {"empty contained", sel::containsString("Deferro"_ns, ""_ns), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
}

TEST(NSString, SplittingKeepsEmptyPartsAtEitherEnd) {
  NSArray* parts = sel::componentsSeparatedByString("a,,b,"_ns, ","_ns);
  // Three separators make four parts, the last one empty because the text ends in a comma. Joining
  // the parts again therefore gives back three separators.
  ASSERT_EQ(parts->count(), 4u);
  EXPECT_EQ(toUTF8(parts->objectAtIndex(0)), "a");
  EXPECT_EQ(toUTF8(parts->objectAtIndex(1)), "");
  EXPECT_EQ(toUTF8(parts->objectAtIndex(2)), "b");
  EXPECT_EQ(toUTF8(parts->objectAtIndex(3)), "");
  EXPECT_EQ(toUTF8(sel::componentsJoinedByString(parts, "+"_ns)), "a++b+");
}

TEST(NSString, ClassFactoriesMakeInstancesOfTheReceiver) {
  // The factory is inherited, but sent to the mutable class it has to build a mutable string,
  // which the append below depends on.
  id mutableText = sel::stringWithString(NSMutableString::classObject(), "ab"_ns);
  ASSERT_TRUE(rt::dynamicCast<NSMutableString>(mutableText));
  sel::appendString(mutableText, "c"_ns);
  EXPECT_EQ(toUTF8(mutableText), "abc");
  EXPECT_EQ(toUTF8(sel::stringWithUTF8String(NSString::classObject(), "\xC3\xA9")), "\xC3\xA9");
  // A null C string gives nil, whereas reading nil as text gives an empty string.
  EXPECT_EQ(sel::stringWithUTF8String(NSString::classObject(), nullptr), nil);
  EXPECT_EQ(toUTF8(nil), "");
}
