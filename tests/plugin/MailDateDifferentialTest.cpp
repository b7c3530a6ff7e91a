// The formatter-free mail date codec against ICU's strict en_US_POSIX formatter, which the
// platform's date formatter is built on: over a generated corpus the reader must give ICU's
// instant wherever it accepts a text, must accept nothing that ICU refuses, and may refuse what
// ICU takes only for the forms it declines on purpose; the writer must give ICU's text.
#include <gtest/gtest.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plugin/scheduling/VTDFMailDateText.h"

namespace {

constexpr char16_t weekdayPattern[] = u"EEE, d MMM yyyy HH:mm:ss ZZZ";
constexpr char16_t plainPattern[] = u"d MMM yyyy HH:mm:ss ZZZ";

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern),
                                                        icu::Locale("en_US_POSIX"), status);
  EXPECT_TRUE(U_SUCCESS(status));
  format->setLenient(false);
  return format;
}

// The reading steps carried out with ICU's strict parse, which must take the whole text.
class IcuReader {
 public:
  std::optional<std::int64_t> read(std::u16string_view text) const {
    if (const std::size_t comment = text.find(u" ("); comment != std::u16string_view::npos)
      text = text.substr(0, comment);
    const bool withWeekday = text.find(u',') != std::u16string_view::npos;
    const icu::UnicodeString source(text.data(), static_cast<int32_t>(text.size()));
    icu::ParsePosition position(0);
    const UDate date = (withWeekday ? *weekday_ : *plain_).parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
      return std::nullopt;
    return static_cast<std::int64_t>(date / 1000);
  }

 private:
  std::unique_ptr<icu::SimpleDateFormat> weekday_ = makeFormat(weekdayPattern);
  std::unique_ptr<icu::SimpleDateFormat> plain_ = makeFormat(plainPattern);
};

// ICU's text for an instant at a fixed offset, with one formatter kept per offset.
class IcuWriter {
 public:
  std::u16string write(std::int64_t instant, int offsetSeconds) {
    auto& format = formats_[offsetSeconds];
    if (!format) {
      format = makeFormat(weekdayPattern);
      format->adoptTimeZone(new icu::SimpleTimeZone(offsetSeconds * 1000, "offset"));
    }
    icu::UnicodeString text;
    format->format(static_cast<UDate>(instant) * 1000.0, text);
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
  }

 private:
  std::map<int, std::unique_ptr<icu::SimpleDateFormat>> formats_;
};

// The forms the reader refuses although ICU takes them: a zone given by name, numbers in exponent
// notation, and the infinity and NaN signs.
bool isDeclinedForm(std::u16string_view text) {
  if (const std::size_t comment = text.find(u" ("); comment != std::u16string_view::npos)
    text = text.substr(0, comment);
  if (text.find(u'\u221E') != std::u16string_view::npos) return true;
  if (text.find(u"NaN") != std::u16string_view::npos) return true;
  // An exponent: a digit, perhaps bidirectional marks, then E.
  bool afterDigit = false;
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    if ((c == u'e' || c == u'E') && afterDigit) return true;
    const bool mark = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    afterDigit = u_charType(c) == U_DECIMAL_DIGIT_NUMBER || (afterDigit && mark);
  }
  std::size_t zone = text.size();
  while (zone > 0 && !u_isUWhiteSpace(text[zone - 1]) && text[zone - 1] != u'\u200E' &&
         text[zone - 1] != u'\u200F')
    --zone;
  if (zone == text.size()) return false;
  const std::u16string_view rest = text.substr(zone);
  return u_isalpha(rest[0]) && rest != u"Z" && rest != u"z";
}

std::size_t corpusSize() {
  if (const char* size = std::getenv("DEFERRO_MAILDATE_CORPUS"))
    return std::strtoul(size, nullptr, 10);
  return 8000;
}

// Every quarter hour from -1200 to +1400, as real zones use them.
std::vector<int> zoneGridOffsets() {
  std::vector<int> offsets;
  for (int quarter = -48; quarter <= 56; ++quarter) offsets.push_back(quarter * 900);
  return offsets;
}

class MailDateDifferential : public testing::Test {
 protected:
  // Checks one text; returns whether ICU took it.
  bool agree(std::u16string_view text) {
    const auto ours = VTDFReadMailDate(text);
    const auto icu = icu_.read(text);
    if (ours) {
      EXPECT_EQ(ours, icu) << "accepted " << testing::PrintToString(std::u16string(text));
    } else if (icu && !isDeclinedForm(text)) {
      ADD_FAILURE() << "refused what ICU takes: " << testing::PrintToString(std::u16string(text));
    }
    return icu.has_value();
  }

  IcuReader icu_;
  IcuWriter icuWriter_;
  std::mt19937_64 random_{20150303};
};

// Proleptic days of 1 January 1583 and of 31 December 9999, since 1970.
constexpr std::int64_t first1583 = -141349;
constexpr std::int64_t last9999 = 2932896;

TEST_F(MailDateDifferential, ReadsWhatItWritesAsIcuDoes) {
  const std::vector<int> offsets = zoneGridOffsets();
  std::uniform_int_distribution<std::int64_t> instants(first1583 * 86400, last9999 * 86400 + 86399);
  const std::size_t size = corpusSize();
  for (std::size_t i = 0; i < size; ++i) {
    const std::int64_t instant = instants(random_);
    const int offset = offsets[i % offsets.size()];
    const std::u16string text(VTDFWriteMailDate(instant, offset).view());
    ASSERT_EQ(text, icuWriter_.write(instant, offset)) << instant << " at " << offset;
    ASSERT_EQ(VTDFReadMailDate(text), instant) << testing::PrintToString(text);
    EXPECT_TRUE(agree(text));
    const std::u16string plain = text.substr(text.find(u' ') + 1);
    EXPECT_TRUE(agree(plain));
    EXPECT_TRUE(agree(text + u" (CET)"));
    EXPECT_TRUE(agree(plain + u" (comment, with a comma)"));
  }
}

TEST_F(MailDateDifferential, WritesAsIcuOverTheWholeCalendar) {
  // From 9000 BC, through the Julian centuries, to the last year the calendar takes; offsets
  // with seconds, as local mean time has them.
  std::uniform_int_distribution<std::int64_t> instants(-346000000000, 4503618835199);
  // A few hundred offsets, so that the formatters kept per offset stay few.
  std::uniform_int_distribution<int> offsets(-300, 300);
  const std::size_t size = corpusSize() / 4;
  for (std::size_t i = 0; i < size; ++i) {
    const std::int64_t instant = instants(random_);
    const int offset = offsets(random_) * 287;
    ASSERT_EQ(VTDFWriteMailDate(instant, offset).view(), icuWriter_.write(instant, offset))
        << instant << " at " << offset;
  }
}

// Texts that are nearly right: the reader must not take more than ICU does.
TEST_F(MailDateDifferential, RefusesWhatIcuRefuses) {
  const std::vector<std::u16string> templates = {
      u"Tue, 3 Mar 2015 14:05:09 +0100", u"Sat, 29 Feb 2020 23:59:59 -0930",
      u"Thu, 4 Oct 1582 00:00:00 +0000", u"Sun, 31 Dec 9999 12:30:45 +1400",
      u"1 Aug 1900 07:08:09 -1200",      u"Wed, 15 Sep 2021 10:11:12 +0545"};
  // Pieces that the corruptions put in, take out or swap.
  const std::vector<std::u16string> pieces = {
      u"0",          u"1",        u"2",      u"3",      u"9",        u"00",     u"24",
      u"29",         u"31",       u"32",     u"60",     u"99",       u" ",      u"  ",
      u"\t",         u"\u00A0",   u"\u3000", u"\u200E", u"\u202A",   u"\u061C", u":",
      u",",          u".",        u"+",      u"-",      u"\u2212",   u"(",      u" (",
      u")",          u"Z",        u"z",      u"e",      u"E",        u"E1",     u"\u221E",
      u"NaN",        u"GMT",      u"UTC",    u"UT",     u"CET",      u"+01",    u"+01000",
      u"+01:00",     u"+1:00",    u"+2400",  u"+0160",  u"-0000",    u"Feb",    u"feb",
      u"FEB",        u"February", u"Fe",     u"Sept",   u"\u017F",   u"\uFB06", u"Tue",
      u"tue",        u"Tues",     u"T",      u"Tu",     u"Thursday", u"\u0663", u"\uFF11",
      u"\U0001D7D1", u"\u0660",   u"\xD800", u"1500",   u"1582",     u"144684", u"0000",
      u"15",         u"-1"};
  std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
  const std::size_t rounds = corpusSize() * 2;
  std::size_t icuTook = 0;
  for (std::size_t i = 0; i < rounds; ++i) {
    std::u16string text = templates[i % templates.size()];
    const int edits = 1 + static_cast<int>(random_() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random_() % (text.size() + 1);
      switch (random_() % 3) {
        case 0:
          text.insert(at, pieces[pieceOf(random_)]);
          break;
        case 1:
          text.erase(at, 1 + random_() % 3);
          break;
        default:
          text.replace(at, 1 + random_() % 3, pieces[pieceOf(random_)]);
          break;
      }
    }
    icuTook += agree(text);
  }
  // The corruptions must not all be refused by both sides alike, or they test nothing.
  EXPECT_GT(icuTook, rounds / 50);
}

// Whether a character is of a kind that a date parse might make something of: digits, spaces,
// controls and format marks, dashes and math signs, letters with a case folding, and ASCII.
bool mightMatter(UChar32 c) {
  switch (u_charType(c)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_DASH_PUNCTUATION:
    case U_MATH_SYMBOL:
      return true;
    default:
      return c < 0x80 || u_isUWhiteSpace(c) || u_foldCase(c, U_FOLD_CASE_DEFAULT) != c;
  }
}

// Each character in a few telling places: a name, a pattern space, a number's first character
// and its inside, and the offset. DEFERRO_MAILDATE_EVERY_CHARACTER=1 tries every code point;
// by default those that might matter, and every 251st of the rest.
TEST_F(MailDateDifferential, TakesEveryCharacterAsIcuDoes) {
  const bool everyCharacter = std::getenv("DEFERRO_MAILDATE_EVERY_CHARACTER") != nullptr;
  std::vector<UChar32> characters;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (everyCharacter || mightMatter(c) || c % 251 == 0) characters.push_back(c);
  }
  const std::vector<std::pair<std::u16string, std::u16string>> places = {
      {u"Tue, 3 Au", u" 2015 14:05:09 +0100"}, {u"Tue, 3 Augu", u" 2015 14:05:09 +0100"},
      {u"", u"ue, 3 Sep 2015 14:05:09 +0100"}, {u"Tue,", u"3 Mar 2015 14:05:09 +0100"},
      {u"Tue, 3 Mar 2015 14:", u"5:09 +0100"}, {u"Tue, 0", u"3 Mar 2015 14:05:09 +0100"},
      {u"Tue, 3 Mar 2015 14:05:09 +01", u"0"}, {u"Tue, 3 Mar 2015 14", u":05:09 +0100"}};
  for (const auto& [before, after] : places) {
    for (UChar32 c : characters) {
      std::u16string text = before;
      if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
      } else {
        text.push_back(static_cast<char16_t>(U16_LEAD(c)));
        text.push_back(static_cast<char16_t>(U16_TRAIL(c)));
      }
      text += after;
      agree(text);
    }
  }
}

}  // namespace
