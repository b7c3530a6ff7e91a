#include "plugin/scheduling/VTDFMailDateText.h"

#include <algorithm>

namespace {

constexpr std::int64_t secondsPerDay = 86400;
// 15 October 1582, the platform calendar's first Gregorian day, in days since 1970-01-01.
constexpr std::int64_t firstGregorianDay = -141427;
constexpr int firstGregorianYear = 1582;
// The platform calendar refuses later years in strict mode.
constexpr std::int64_t latestYear = 144683;
// Any number past this is out of every field's range; stops overflow on long digit runs.
constexpr std::int64_t numberCeiling = 1'000'000'000;

constexpr std::array<std::u16string_view, 7> shortWeekdays = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                              u"Thu", u"Fri", u"Sat"};
constexpr std::array<std::u16string_view, 12> shortMonths = {
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Names as keys, five bits a letter, so that matching a name is one comparison. Twelve letters
// fit, more than the longest name has.
constexpr int maxNameLetters = 12;

constexpr std::uint64_t withLetter(std::uint64_t key, char16_t lowerCaseLetter) {
  return key << 5 | static_cast<std::uint64_t>(lowerCaseLetter - u'a' + 1);
}

template <std::size_t N>
constexpr std::array<std::uint64_t, N> keysOf(const std::array<std::u16string_view, N>& names) {
  std::array<std::uint64_t, N> keys{};
  for (std::size_t i = 0; i < N; ++i)
    for (char16_t c : names[i]) keys[i] = withLetter(keys[i], c);
  return keys;
}

// The strict parse takes a weekday in any of its four widths and a month in its wide or its short
// form; a name's value is its index modulo the length of one width. The short forms, which headers
// use, come first.
constexpr std::array<std::u16string_view, 28> weekdayNames = {
    u"sun",    u"mon",    u"tue",     u"wed",       u"thu",      u"fri",    u"sat",
    u"sunday", u"monday", u"tuesday", u"wednesday", u"thursday", u"friday", u"saturday",
    u"su",     u"mo",     u"tu",      u"we",        u"th",       u"fr",     u"sa",
    u"s",      u"m",      u"t",       u"w",         u"t",        u"f",      u"s"};
constexpr std::array<std::u16string_view, 24> monthNames = {
    u"jan", u"feb",  u"mar",  u"apr",    u"may",       u"jun",      u"jul",      u"aug",
    u"sep", u"oct",  u"nov",  u"dec",    u"january",   u"february", u"march",    u"april",
    u"may", u"june", u"july", u"august", u"september", u"october",  u"november", u"december"};
constexpr auto weekdayKeys = keysOf(weekdayNames);
constexpr auto monthKeys = keysOf(monthNames);

// Zero of every run of decimal digits (general category Nd) in Unicode 15; each run holds 0 to 9.
constexpr std::array<char32_t, 68> digitZeros = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,
    0xC66,   0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Day counts use years that begin in March, so a leap day is the last day of its year.
std::int64_t dayOfMarchYear(int month, int day) {
  const int fromMarch = (month + 9) % 12;
  return (153 * fromMarch + 2) / 5 + day - 1;
}

std::int64_t daysFromGregorian(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfEra =
      yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfMarchYear(month, day);
  return era * 146097 + dayOfEra - 719468;
}

std::int64_t daysFromJulian(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t cycle = floorDiv(year, 4);
  const std::int64_t yearOfCycle = year - cycle * 4;
  return cycle * 1461 + yearOfCycle * 365 + dayOfMarchYear(month, day) - 719470;
}

struct CivilDate {
  std::int64_t year;  // astronomical: 0 is 1 BC
  int month;
  int day;
};

CivilDate fromMarchYear(std::int64_t marchYear, std::int64_t dayOfYear) {
  const int fromMarch = static_cast<int>((5 * dayOfYear + 2) / 153);
  const int day = static_cast<int>(dayOfYear - (153 * fromMarch + 2) / 5 + 1);
  const int month = fromMarch < 10 ? fromMarch + 3 : fromMarch - 9;
  return {marchYear + (month <= 2), month, day};
}

CivilDate gregorianFromDays(std::int64_t days) {
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = floorDiv(shifted, 146097);
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  return fromMarchYear(era * 400 + yearOfEra, dayOfYear);
}

CivilDate julianFromDays(std::int64_t days) {
  const std::int64_t shifted = days + 719470;
  const std::int64_t cycle = floorDiv(shifted, 1461);
  const std::int64_t dayOfCycle = shifted - cycle * 1461;
  const std::int64_t yearOfCycle = (dayOfCycle - dayOfCycle / 1460) / 365;
  return fromMarchYear(cycle * 4 + yearOfCycle, dayOfCycle - yearOfCycle * 365);
}

bool isLeapYear(std::int64_t year) {
  if (year < firstGregorianYear) return year % 4 == 0;
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int monthLength(std::int64_t year, int month) {
  static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// A date of the cutover year before 15 October is a Julian date, as the platform calendar reads it
// (so 5 to 14 October 1582 fall ten days later).
std::int64_t daysFromCalendarDate(std::int64_t year, int month, int day) {
  const std::int64_t gregorian = daysFromGregorian(year, month, day);
  return gregorian >= firstGregorianDay ? gregorian : daysFromJulian(year, month, day);
}

// White_Space together with Pattern_White_Space: what the strict parse takes for a pattern space
// and skips before every field.
bool isParseSpace(char32_t c) {
  if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x200E ||
         c == 0x200F || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Bidirectional marks that the number reader skips in front of the digits.
bool isNumberPrefixMark(char32_t c) {
  if (c < 0x80) return false;
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The minus signs that the number reader takes. No field may be negative, but a negative zero is
// zero.
bool isMinusSign(char32_t c) {
  if (c < 0x80) return c == u'-';
  return c == 0x2010 || c == 0x2012 || c == 0x2013 || c == 0x207B || c == 0x208B || c == 0x2212 ||
         c == 0x2796 || c == 0xFE63 || c == 0xFF0D;
}

int digitValue(char32_t c) {
  if (c < 0x80) return c >= u'0' && c <= u'9' ? static_cast<int>(c - u'0') : -1;
  auto next = std::upper_bound(digitZeros.begin(), digitZeros.end(), c);
  if (next == digitZeros.begin()) return -1;
  const char32_t offset = c - *(next - 1);
  return offset < 10 ? static_cast<int>(offset) : -1;
}

class Scanner {
 public:
  explicit Scanner(std::u16string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool atEnd() const { return at_ == end_; }

  // The code point at the cursor and its width; an unpaired surrogate stands for itself.
  char32_t peek(std::size_t* width = nullptr) const {
    const char16_t lead = *at_;
    if (lead < 0xD800 || lead > 0xDBFF) {
      if (width) *width = 1;
      return lead;
    }
    std::size_t size = 1;
    char32_t c = lead;
    if (at_ + 1 < end_) {
      const char16_t trail = at_[1];
      if (trail >= 0xDC00 && trail <= 0xDFFF) {
        c = 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (trail - 0xDC00);
        size = 2;
      }
    }
    if (width) *width = size;
    return c;
  }

  void advance(std::size_t width) { at_ += width; }

  std::size_t skipSpaces() {
    const char16_t* start = at_;
    std::size_t width;
    while (!atEnd()) {
      const char16_t unit = *at_;
      if (unit < 0x80 ? unit != u' ' && (unit < 0x09 || unit > 0x0D) : !isParseSpace(peek(&width)))
        break;
      advance(unit < 0x80 ? 1 : width);
    }
    return static_cast<std::size_t>(at_ - start);
  }

  bool literal(char16_t c) {
    if (atEnd() || *at_ != c) return false;
    ++at_;
    return true;
  }

  // A pattern space needs at least one space character and takes the whole run.
  bool space() { return skipSpaces() > 0; }

  // A numeric field: marks and a minus sign in front, then digits of any one or several scripts.
  // `minUnits` is the least number of code units the field must span, as the strict parse
  // demands two for minutes and seconds.
  std::optional<std::int64_t> number(std::size_t minUnits) {
    skipSpaces();
    const char16_t* start = at_;
    skipNumberPrefixMarks();
    std::size_t width;
    const bool negative = !atEnd() && isMinusSign(peek(&width));
    if (negative) {
      advance(width);
      skipNumberPrefixMarks();
    }
    const char16_t* digitsStart = at_;
    std::int64_t value = 0;
    while (!atEnd()) {
      const char16_t unit = *at_;
      int digit;
      width = 1;
      if (unit >= u'0' && unit <= u'9') {
        digit = unit - u'0';
      } else if (unit < 0x80 || (digit = digitValue(peek(&width))) < 0) {
        break;
      }
      value = std::min(value * 10 + digit, numberCeiling);
      advance(width);
    }
    if (at_ == digitsStart || static_cast<std::size_t>(at_ - start) < minUnits ||
        (negative && value != 0))
      return std::nullopt;
    return value;
  }

  // The value of the name that the letters here spell, or nothing; the cursor moves past them.
  // Letters compare under full case folding, whole characters only: besides ASCII letters,
  // U+017F folds to "s", U+FB05 and U+FB06 to "st". The platform takes the widest form first and
  // the longest name within it, which may match only the start of a run of letters; but then a
  // letter follows, not the comma or space that the pattern needs, so only a whole run can count.
  template <std::size_t N>
  std::optional<int> name(const std::array<std::uint64_t, N>& keys, int period) {
    skipSpaces();
    std::uint64_t key = 0;
    int letters = 0;
    while (!atEnd()) {
      const char16_t c = *at_;
      const char16_t letter = foldedLetter(c);
      if (letter == 0) break;
      key = withLetter(key, letter);
      ++letters;
      if (c == 0xFB05 || c == 0xFB06) {
        key = withLetter(key, u't');
        ++letters;
      }
      if (letters > maxNameLetters) return std::nullopt;
      ++at_;
    }
    for (std::size_t i = 0; i < N; ++i)
      if (keys[i] == key) return static_cast<int>(i) % period;
    return std::nullopt;
  }

  // Offset east of UTC in seconds: "Z", or a sign with H, HH, Hmm, HHmm, Hmmss or HHmmss, or
  // HH:mm or HH:mm:ss, ASCII digits only; the whole rest of the text must be the offset.
  std::optional<int> offsetToEnd() {
    skipSpaces();
    const std::u16string_view rest(at_, static_cast<std::size_t>(end_ - at_));
    if (rest.size() == 1 && (rest[0] == u'Z' || rest[0] == u'z')) return 0;
    if (rest.size() < 2 || (rest[0] != u'+' && rest[0] != u'-')) return std::nullopt;
    const int sign = rest[0] == u'-' ? -1 : 1;
    const std::optional<int> magnitude = offsetMagnitude(rest.substr(1));
    if (!magnitude) return std::nullopt;
    at_ = end_;
    return sign * *magnitude;
  }

 private:
  void skipNumberPrefixMarks() {
    std::size_t width;
    while (!atEnd() && *at_ >= 0x80 && isNumberPrefixMark(peek(&width))) advance(width);
  }

  // The first lower-case ASCII letter that `c` folds to, or 0 when it folds to none.
  static char16_t foldedLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
      return static_cast<char16_t>(c | 0x20);
    return c == 0x017F || c == 0xFB05 || c == 0xFB06 ? u's' : 0;
  }

  static std::optional<int> asciiPair(std::u16string_view digits) {
    if (digits.size() != 2) return std::nullopt;
    for (char16_t c : digits)
      if (c < u'0' || c > u'9') return std::nullopt;
    return (digits[0] - u'0') * 10 + (digits[1] - u'0');
  }

  static std::optional<int> checkedOffset(int hours, int minutes, int seconds) {
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
  }

  static std::optional<int> offsetMagnitude(std::u16string_view body) {
    if (body.find(u':') != std::u16string_view::npos) {
      if ((body.size() != 5 && body.size() != 8) || body[2] != u':' ||
          (body.size() == 8 && body[5] != u':'))
        return std::nullopt;
      const auto hours = asciiPair(body.substr(0, 2));
      const auto minutes = asciiPair(body.substr(3, 2));
      const auto seconds = body.size() == 8 ? asciiPair(body.substr(6, 2)) : std::optional<int>(0);
      if (!hours || !minutes || !seconds) return std::nullopt;
      return checkedOffset(*hours, *minutes, *seconds);
    }
    if (body.size() > 6) return std::nullopt;
    int fields[3] = {0, 0, 0};
    // One or two hour digits, then pairs for minutes and seconds.
    const std::size_t hourDigits = body.size() % 2 == 1 ? 1 : 2;
    std::size_t at = 0;
    for (int field = 0; at < body.size(); ++field) {
      const std::size_t width = field == 0 ? hourDigits : 2;
      for (std::size_t i = 0; i < width; ++i) {
        const char16_t c = body[at + i];
        if (c < u'0' || c > u'9') return std::nullopt;
        fields[field] = fields[field] * 10 + (c - u'0');
      }
      at += width;
    }
    return checkedOffset(fields[0], fields[1], fields[2]);
  }

  const char16_t* at_;
  const char16_t* end_;
};

std::optional<std::int64_t> readPattern(std::u16string_view text, bool withWeekday) {
  Scanner in(text);
  // The weekday is read and then ignored: the date fields decide the day.
  if (withWeekday && !(in.name(weekdayKeys, 7) && in.literal(u',') && in.space()))
    return std::nullopt;
  const auto day = in.number(1);
  if (!day || !in.space()) return std::nullopt;
  const auto month = in.name(monthKeys, 12);
  if (!month || !in.space()) return std::nullopt;
  const auto year = in.number(1);
  if (!year || !in.space()) return std::nullopt;
  const auto hour = in.number(1);
  if (!hour || !in.literal(u':')) return std::nullopt;
  const auto minute = in.number(2);
  if (!minute || !in.literal(u':')) return std::nullopt;
  const auto second = in.number(2);
  if (!second || !in.space()) return std::nullopt;
  const auto offset = in.offsetToEnd();
  if (!offset) return std::nullopt;

  const int monthNumber = *month + 1;
  if (*year < 1 || *year > latestYear || *day < 1 || *day > monthLength(*year, monthNumber) ||
      *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  const std::int64_t days = daysFromCalendarDate(*year, monthNumber, static_cast<int>(*day));
  return days * secondsPerDay + *hour * 3600 + *minute * 60 + *second - *offset;
}

class TextWriter {
 public:
  explicit TextWriter(VTDFMailDateText& out) : out_(out) {}

  void text(std::u16string_view s) {
    for (char16_t c : s) out_.units[out_.length++] = c;
  }

  void number(std::int64_t value, int minDigits) {
    char16_t digits[20];
    int count = 0;
    do {
      digits[count++] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value > 0);
    for (int i = count; i < minDigits; ++i) out_.units[out_.length++] = u'0';
    while (count > 0) out_.units[out_.length++] = digits[--count];
  }

 private:
  VTDFMailDateText& out_;
};

}  // namespace

std::optional<std::int64_t> VTDFReadMailDate(std::u16string_view text) {
  for (std::size_t open = text.find(u'('); open != std::u16string_view::npos;
       open = text.find(u'(', open + 1)) {
    if (open > 0 && text[open - 1] == u' ') {
      text = text.substr(0, open - 1);
      break;
    }
  }
  // The weekday pattern is the one for a text with a comma. No field of the other pattern takes
  // a comma and this one needs its comma, so trying both in turn chooses the same way, without a
  // search for the comma first.
  if (auto withWeekday = readPattern(text, true)) return withWeekday;
  return readPattern(text, false);
}

VTDFMailDateText VTDFWriteMailDate(std::int64_t secondsSinceEpoch, int offsetSeconds) {
  const std::int64_t local = secondsSinceEpoch + offsetSeconds;
  const std::int64_t days = floorDiv(local, secondsPerDay);
  const std::int64_t secondOfDay = local - days * secondsPerDay;
  const CivilDate date = days >= firstGregorianDay ? gregorianFromDays(days) : julianFromDays(days);
  // Years before 1 AD are written as years of the era before Christ, without the era.
  const std::int64_t eraYear = date.year > 0 ? date.year : 1 - date.year;
  // 1 January 1970 was a Thursday.
  const int weekday = static_cast<int>(days + 4 - floorDiv(days + 4, 7) * 7);

  VTDFMailDateText result;
  TextWriter out(result);
  out.text(shortWeekdays[weekday]);
  out.text(u", ");
  out.number(date.day, 1);
  out.text(u" ");
  out.text(shortMonths[date.month - 1]);
  out.text(u" ");
  out.number(eraYear, 4);
  out.text(u" ");
  out.number(secondOfDay / 3600, 2);
  out.text(u":");
  out.number(secondOfDay / 60 % 60, 2);
  out.text(u":");
  out.number(secondOfDay % 60, 2);
  out.text(offsetSeconds < 0 ? u" -" : u" +");
  const int magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  out.number(magnitude / 3600, 2);
  out.number(magnitude / 60 % 60, 2);
  if (magnitude % 60 != 0) out.number(magnitude % 60, 2);
  return result;
}
