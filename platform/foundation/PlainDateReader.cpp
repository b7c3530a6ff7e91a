#include "platform/foundation/PlainDateReader.h"

#include <unicode/dtfmtsym.h>
#include <unicode/numsys.h>
#include <unicode/ustring.h>

#include <cstring>

namespace {

bool isAsciiDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool isPatternLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::u16string folded(const icu::UnicodeString& text) {
  icu::UnicodeString copy(text);
  copy.foldCase();
  return std::u16string(copy.getBuffer(), static_cast<std::size_t>(copy.length()));
}

// ICU matches month names without regard to case, the longest first, and a name that ends in a
// full stop also without it; both the wide and the abbreviated names are tried. A text that
// spells one name exactly reads as that name's month under ICU too unless another month's name,
// folded, begins with this one folded (it might match further), or folding changes a name's
// length (the match lengths would then be counted differently): such a locale is left to ICU.
bool namesReadUnambiguously(const icu::DateFormatSymbols& symbols) {
  int32_t wideCount = 0;
  int32_t shortCount = 0;
  const icu::UnicodeString* wide =
      symbols.getMonths(wideCount, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  const icu::UnicodeString* abbreviated = symbols.getMonths(
      shortCount, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
  struct Name {
    std::u16string folded;
    int32_t month;
  };
  std::vector<Name> names;
  auto add = [&](const icu::UnicodeString& name, int32_t month) {
    std::u16string f = folded(name);
    if (f.size() != static_cast<std::size_t>(name.length())) return false;
    names.push_back({f, month});
    if (!f.empty() && f.back() == u'.') names.push_back({f.substr(0, f.size() - 1), month});
    return true;
  };
  for (int32_t i = 0; i < wideCount; ++i)
    if (!add(wide[i], i)) return false;
  for (int32_t i = 0; i < shortCount; ++i)
    if (!add(abbreviated[i], i)) return false;
  for (int32_t i = 0; i < wideCount; ++i) {
    const std::u16string exact = folded(wide[i]);
    if (exact.empty()) return false;
    for (const Name& other : names)
      if (other.month != i && other.folded.compare(0, exact.size(), exact) == 0) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PlainDateReader> PlainDateReader::forFormatter(
    const icu::SimpleDateFormat& formatter) {
  const icu::Calendar* calendar = formatter.getCalendar();
  if (!calendar || std::strcmp(calendar->getType(), "gregorian") != 0) return nullptr;
  const icu::Locale locale = formatter.getSmpFmtLocale();
  UErrorCode status = U_ZERO_ERROR;
  if (locale.getKeywordValue("numbers", nullptr, 0, status) > 0) return nullptr;
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberingSystem> digits(
      icu::NumberingSystem::createInstance(locale, status));
  if (U_FAILURE(status) || !digits || digits->isAlgorithmic() ||
      std::strcmp(digits->getName(), "latn") != 0)
    return nullptr;

  icu::UnicodeString pattern;
  formatter.toPattern(pattern);
  auto reader = std::unique_ptr<PlainDateReader>(new PlainDateReader);
  std::vector<Piece>& pieces = reader->pieces_;
  bool needsNames = false;
  auto addLiteral = [&](char16_t c) {
    if (pieces.empty() || pieces.back().kind != Piece::literal)
      pieces.push_back({Piece::literal, {}});
    pieces.back().text += c;
  };
  const int32_t length = pattern.length();
  for (int32_t i = 0; i < length;) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      // '' is a quote; otherwise quoted text runs to the next lone quote.
      if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
        addLiteral(u'\'');
        i += 2;
        continue;
      }
      ++i;
      for (;;) {
        if (i >= length) return nullptr;
        if (pattern.charAt(i) == u'\'') {
          if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
            addLiteral(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        addLiteral(pattern.charAt(i++));
      }
      continue;
    }
    if (!isPatternLetter(c)) {
      addLiteral(c);
      ++i;
      continue;
    }
    int count = 0;
    while (i < length && pattern.charAt(i) == c) ++count, ++i;
    Piece piece{Piece::number, {}};
    piece.count = count;
    piece.maxDigits = 2;
    switch (c) {
      case u'd':
        piece.field = UCAL_DATE;
        break;
      case u'H':
        piece.field = UCAL_HOUR_OF_DAY;
        break;
      case u'm':
        piece.field = UCAL_MINUTE;
        break;
      case u's':
        piece.field = UCAL_SECOND;
        break;
      case u'y':
        // Two letters read two digits into a century of their own: left to ICU. Otherwise four
        // digits, which ICU takes as they stand.
        if (count == 2) return nullptr;
        piece.field = UCAL_YEAR;
        piece.maxDigits = 4;
        break;
      case u'M':
        piece.field = UCAL_MONTH;
        if (count == 4) {
          piece.kind = Piece::monthName;
          needsNames = true;
        } else if (count <= 2) {
          piece.bias = -1;
        } else {
          return nullptr;
        }
        break;
      default:
        return nullptr;
    }
    if (piece.kind == Piece::number && piece.count > piece.maxDigits) return nullptr;
    pieces.push_back(piece);
  }
  // Numbers next to numbers, or to a literal that begins with a digit, are read by ICU with
  // counted digits; those patterns are left to it.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].kind != Piece::number || i + 1 == pieces.size()) continue;
    const Piece& next = pieces[i + 1];
    if (next.kind == Piece::number) return nullptr;
    if (next.kind == Piece::literal && isAsciiDigit(next.text.front())) return nullptr;
  }
  if (needsNames) {
    const icu::DateFormatSymbols* symbols = formatter.getDateFormatSymbols();
    if (!symbols || !namesReadUnambiguously(*symbols)) return nullptr;
    int32_t count = 0;
    const icu::UnicodeString* names =
        symbols->getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 0; i < count; ++i)
      reader->months_.emplace_back(names[i].getBuffer(),
                                   static_cast<std::size_t>(names[i].length()));
  }
  return reader;
}

bool PlainDateReader::read(std::u16string_view text, icu::Calendar& calendar) const {
  struct Value {
    UCalendarDateFields field;
    int32_t value;
  };
  Value values[16];
  std::size_t valueCount = 0;
  std::size_t at = 0;
  for (const Piece& piece : pieces_) {
    if (valueCount == std::size(values)) return false;
    switch (piece.kind) {
      case Piece::literal:
        if (text.compare(at, piece.text.size(), piece.text) != 0) return false;
        at += piece.text.size();
        break;
      case Piece::number: {
        std::size_t digits = 0;
        int32_t value = 0;
        while (at + digits < text.size() && isAsciiDigit(text[at + digits])) {
          if (static_cast<int>(digits) == piece.maxDigits) return false;
          value = value * 10 + (text[at + digits] - u'0');
          ++digits;
        }
        // As written: at least the pattern's count of digits, and a leading zero only to make
        // up that count; a year in four digits.
        if (static_cast<int>(digits) < piece.count) return false;
        if (static_cast<int>(digits) > piece.count && text[at] == u'0') return false;
        if (piece.field == UCAL_YEAR && digits != 4) return false;
        values[valueCount++] = {piece.field, value + piece.bias};
        at += digits;
        break;
      }
      case Piece::monthName: {
        int32_t month = -1;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < months_.size(); ++i) {
          const std::u16string& name = months_[i];
          if (name.size() > longest && text.compare(at, name.size(), name) == 0) {
            month = static_cast<int32_t>(i);
            longest = name.size();
          }
        }
        if (month < 0) return false;
        values[valueCount++] = {UCAL_MONTH, month};
        at += longest;
        break;
      }
    }
  }
  if (at != text.size()) return false;
  for (std::size_t i = 0; i < valueCount; ++i) calendar.set(values[i].field, values[i].value);
  return true;
}
