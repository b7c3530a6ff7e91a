// Reading messages: which bytes are a message, and the header fields as the file holds them
// (order, duplicates, folding, encoded words) with their decoded values; and setting a field on
// the headers of a message being made.
#include <gtest/gtest.h>

#include "host/classes/HostClasses.h"
#include "host/store/MessageHeaders.h"
#include "host/store/MessageParsing.h"
#include "host/store/MutableMessageHeaders.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

namespace {

using host::HeaderField;

// Folding, encoded words split over two lines, a raw UTF-8 value, duplicates in two spellings.
constexpr std::string_view crlfMessage =
    "Received: from relay.example.org\r\n"
    "\tby mx.example.net; Tue, 1 Jul 2003 10:52:37 +0200\r\n"
    "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\n"
    " =?utf-8?q?_aus_K=C3=B6ln?=\r\n"
    "X-Tag: one\r\n"
    "From: J\xC3\xB6rg <joerg@example.org>\r\n"
    "x-tag:two  \r\n"
    "Date: Tue, 1 Jul 2003 10:52:37 +0200\r\n"
    "\r\n"
    "Body\r\n";

// The tests that make header objects run on this fixture, because those objects need the host's
// classes to be defined first. The tests of readMessage and the decoding functions work on plain
// strings and do without it.
class MessageHeadersTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so in a run of the whole binary the same profile is
  // defined again and again in one process.
  void SetUp() override { host::defineHostClasses(*host::hostProfile(7)); }
};

TEST(MessageReading, RefusesWhatIsNoMessageWithOneLineSayingWhy) {
  struct Case {
    // A std::string, so that a case can hold a NUL. Made from the bare literal, the second case
    // would end at "x"; the explicit length 25 takes its 24 characters and the literal's own
    // closing NUL.
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"", "empty"},
      {std::string("From: a@example.org\n\nx\0y", 25), "NUL bytes"},
      {"\x89PNG\r\n\x1a\n", "line 1 of the header block is not a header field"},
      {"\nFrom: a@example.org\n", "starts with an empty line"},
      {" From: a@example.org\n\nbody", "starts with white space"},
      {"From a@example.org Mon Jan  1 00:00:00 2024\nDate: x\n\n",
       "line 1 of the header block has no valid"},
      {"From: a@example.org\nnot a field\n\nbody", "line 2 of the header block is not"},
      {"From : a@example.org\n\nbody", "no valid field name"},
      {"From: a@example.org\rDate: x\n\n", "CR that ends no line"},
      {"From: a\x01@example.org\n\n", "control character"},
      {"From: \xFF\xFE@example.org\n\n", "not UTF-8"},
      {"Subject: hello\nTo: b@example.org\n\nbody", "neither a From nor a Date"},
  };
  for (const Case& c : cases) {
    host::MessageReading reading = host::readMessage(c.bytes);
    EXPECT_FALSE(reading.ok()) << c.bytes;
    // Only a part of the reason is compared, so its other words may change without breaking the
    // case.
    EXPECT_NE(reading.reason().find(c.reason), std::string::npos) << reading.reason();
    EXPECT_EQ(reading.reason().find('\n'), std::string::npos);
  }
}

// The end is an offset just past the last field's line break and before the empty line. In the
// CRLF case "From: a" and its break take 9 bytes and "Date: x" and its break 9 more, which gives
// 18. A folded line counts as part of its field, hence 29 in the last case.
TEST(MessageReading, FindsTheEndOfTheHeaderBlockAndItsLineBreak) {
  struct Case {
    std::string bytes;
    std::size_t headerEnd;
    bool endsWithLineBreak;
    // The line break the message uses; "\n" stands in when the headers hold none, as for "From:
    // a".
    std::string lineBreak;
  };
  const Case cases[] = {
      {"Date: x\n\nbody\n", 8, true, "\n"},
      {"From: a\r\nDate: x\r\n\r\nbody", 18, true, "\r\n"},
      {"From: a\n", 8, true, "\n"},
      {"From: a", 7, false, "\n"},  // headers alone, without a last line break
      {"From: a\nSubject: folded\n  on\n\n", 29, true, "\n"},
  };
  for (const Case& c : cases) {
    host::MessageReading reading = host::readMessage(c.bytes);
    // Must stop the test on failure, since the lines below reach into the result.
    ASSERT_TRUE(reading.ok()) << reading.reason();
    EXPECT_EQ(reading->headerEnd, c.headerEnd) << c.bytes;
    EXPECT_EQ(reading->headerEndsWithLineBreak, c.endsWithLineBreak) << c.bytes;
    EXPECT_EQ(reading->lineBreak, c.lineBreak) << c.bytes;
  }
}

// A raw value is everything between the colon and the field's final line break: the space after
// the colon, the breaks inside a folded value and trailing spaces all stay. "x-tag:two  "
// therefore gives "two  " without a leading space.
TEST(MessageReading, KeepsEveryFieldInOrderAsTheFileSpellsIt) {
  host::MessageReading reading = host::readMessage(crlfMessage);
  ASSERT_TRUE(reading.ok()) << reading.reason();
  const std::vector<HeaderField> expected = {
      {"Received",
       " from relay.example.org\r\n\tby mx.example.net; Tue, 1 Jul 2003 10:52:37 +0200"},
      {"Subject", " =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\n =?utf-8?q?_aus_K=C3=B6ln?="},
      {"X-Tag", " one"},
      {"From", " J\xC3\xB6rg <joerg@example.org>"},
      {"x-tag", "two  "},
      {"Date", " Tue, 1 Jul 2003 10:52:37 +0200"},
  };
  EXPECT_EQ(reading->fields, expected);
}

// Unfolding drops the line break but keeps the white space after it, and the ends are trimmed.
// White space between two encoded words vanishes, so the space before "aus" comes from the "_"
// inside the second word.
TEST(MessageReading, DecodesValuesAndDates) {
  EXPECT_EQ(host::decodedHeaderValue(" from a\r\n\tby b "), "from a\tby b");
  EXPECT_EQ(host::decodedHeaderValue(" =?utf-8?q?Gr=C3=BC=C3=9Fe?=\n =?utf-8?q?_aus_K=C3=B6ln?="),
            "Gr\xC3\xBC\xC3\x9F"
            "e aus K\xC3\xB6ln");
  // The base64 text holds the bytes 4B F6 6C 6E 21; F6 is "ö" in ISO 8859-1 and becomes C3 B6 in
  // UTF-8.
  EXPECT_EQ(host::decodedHeaderValue(" =?iso-8859-1?b?S/ZsbiE=?= "), "K\xC3\xB6ln!");
  // 10:52:37 at +0200 is 08:52:37 UTC. Whole seconds of this size are exact in a double, so plain
  // equality holds.
  EXPECT_EQ(host::headerDateSince1970("Tue, 1 Jul 2003 10:52:37 +0200"), 1057049557.0);
  // An unreadable date gives no value rather than 0, which would be a real instant in 1970.
  EXPECT_EQ(host::headerDateSince1970("tomorrow at noon"), std::nullopt);
}

// The HTML part comes first in the body, so the plain part must be picked by its type and not by
// its place. Its transfer encoding is undone as well.
TEST(MessageReading, GivesTheTextOfTheFirstPlainPartOfAMultipartBody) {
  const std::string multipart =
      "From: a@example.org\n"
      "MIME-Version: 1.0\n"
      "Content-Type: multipart/alternative; boundary=\"b1\"\n"
      "\n"
      "--b1\n"
      "Content-Type: text/html\n\n<p>html</p>\n"
      "--b1\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "Content-Transfer-Encoding: quoted-printable\n\n"
      "K=C3=B6ln\n"
      "--b1--\n";
  EXPECT_EQ(host::plainTextBody(multipart),
            "K\xC3\xB6ln");  // the last line break is the boundary's
  // Without a multipart there is no boundary to claim the last line break, so it stays in the
  // text.
  EXPECT_EQ(host::plainTextBody("From: a@example.org\n\nplain\n"), "plain\n");
}

// Names match in any case and the earliest field wins: "x-TAG" finds "X-Tag: one" and not the
// later "x-tag:two". The raw fields are decoded on the way out.
TEST_F(MessageHeadersTest, FirstHeaderForKeyGivesTheFirstValueOfAnySpellingDecodedOrNil) {
  host::MessageReading reading = host::readMessage(crlfMessage);
  ASSERT_TRUE(reading.ok());
  auto headers = host::MessageHeaders::make(reading->fields, reading->lineBreak);
  ASSERT_TRUE(headers);

  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "x-TAG"_ns)), "one");
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "Subject"_ns)),
            "Gr\xC3\xBC\xC3\x9F"
            "e aus K\xC3\xB6ln");
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "received"_ns)),
            "from relay.example.org\tby mx.example.net; Tue, 1 Jul 2003 10:52:37 +0200");
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "From"_ns)), "J\xC3\xB6rg <joerg@example.org>");
  // An absent field and a nil key both answer nil.
  EXPECT_EQ(sel::firstHeaderForKey(headers, "Cc"_ns), nil);
  EXPECT_EQ(sel::firstHeaderForKey(headers, nil), nil);
}

// Setting "X-TAG" overwrites the field at index 1, takes over the new spelling and drops the
// "x-tag" at index 3. A nil value removes the field, or does nothing if there is none, and a new
// name goes to the end. Each written value gets a leading space.
TEST_F(MessageHeadersTest, SetHeaderReplacesEveryValueOfTheNameInThePlaceOfTheFirst) {
  auto headers = host::MutableMessageHeaders::make(
      {{"To", " a@example.org"}, {"X-Tag", " one"}, {"Subject", " hi"}, {"x-tag", " two"}});
  ASSERT_TRUE(headers);
  sel::setHeader_forKey(headers, "three"_ns, "X-TAG"_ns);
  sel::setHeader_forKey(headers, nil, "Subject"_ns);
  sel::setHeader_forKey(headers, "new"_ns, "X-New"_ns);
  sel::setHeader_forKey(headers, nil, "Absent"_ns);
  const std::vector<HeaderField> expected = {
      {"To", " a@example.org"}, {"X-TAG", " three"}, {"X-New", " new"}};
  EXPECT_EQ(headers->fields(), expected);
}

TEST_F(MessageHeadersTest, SetHeaderWritesAValueThatReadsBackAsGivenAndStaysOneField) {
  auto headers = host::MutableMessageHeaders::make({}, "\r\n");
  ASSERT_TRUE(headers);
  const std::string values[] = {
      "Gr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln",
      "A subject long enough that its line has to be folded somewhere before the end of it, "
      "and then once more for good measure",
  };
  for (const std::string& value : values) {
    sel::setHeader_forKey(headers, NSString::make(value).get(), "Subject"_ns);
    // As it goes into the file: ASCII, in lines of at most 78, each after the first folded.
    std::string line = "Subject:" + headers->fields().back().rawValue;
    for (std::size_t start = 0, lineNumber = 0; start < line.size(); ++lineNumber) {
      // After the last break find gives npos, which min turns into the size; start then moves past
      // the size and the loop ends.
      std::size_t end = std::min(line.find("\r\n", start), line.size());
      std::string_view part = std::string_view(line).substr(start, end - start);
      EXPECT_LE(part.size(), 78u) << line;
      EXPECT_TRUE(lineNumber == 0 || part.starts_with(' ')) << line;
      // The cast matters where char is signed: a byte such as C3 would be negative there and pass
      // as less than 0x80.
      for (char c : part) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << line;
      start = end + 2;
    }
    EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "Subject"_ns)), value);
  }
  // A line break in a value cannot start a field of its own.
  sel::setHeader_forKey(headers, "hi\r\nBcc: someone@example.org"_ns, "Subject"_ns);
  EXPECT_EQ(headers->fields().size(), 1u);
  // The CR and the LF each turn into a space, hence the two spaces.
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "Subject"_ns)), "hi  Bcc: someone@example.org");
  EXPECT_EQ(sel::firstHeaderForKey(headers, "Bcc"_ns), nil);
}

TEST_F(MessageHeadersTest, AMutableCopyHoldsTheSameFieldsAndChangesAlone) {
  auto headers = host::MessageHeaders::make({{"From", " a@example.org"}}, "\r\n");
  // By Cocoa's rule mutableCopy hands the caller an object it owns, so the reference is adopted.
  auto copy = rt::adopt(rt::cast<host::MutableMessageHeaders>(sel::mutableCopy(headers)));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->lineBreak(), "\r\n");
  // Only the copy is changed; fields shared between the two would show the new address in the
  // original as well.
  sel::setHeader_forKey(copy, "b@example.org"_ns, "From"_ns);
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(headers, "From"_ns)), "a@example.org");
  EXPECT_EQ(toUTF8(sel::firstHeaderForKey(copy, "From"_ns)), "b@example.org");
}

}  // namespace
