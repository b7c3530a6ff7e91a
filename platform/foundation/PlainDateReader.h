// A quicker way through the commonest strict read of a date formatter: a pattern made only of
// numeric fields (day, numeric month, year, hour of the day, minute, second), wide month names
// of the locale and literal text, in the Gregorian calendar with ASCII digits. ICU's parse of
// such a text spends most of its time in its general number parser and its case-folding match
// of month names; this reader takes only the form ICU's own formatting writes (each number with
// as many digits as the pattern asks and no more, a month name exactly as the locale spells it,
// every literal as it stands) and sets the calendar fields that ICU's parse would set for that
// text. Anything else it leaves to ICU, so whatever ICU refuses is still refused.
#pragma once

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlainDateReader {
 public:
  // A reader for the formatter's pattern, locale and calendar, or null when any of them is
  // outside what it reads.
  static std::unique_ptr<PlainDateReader> forFormatter(const icu::SimpleDateFormat& formatter);

  // Sets on `calendar` (cleared and given the defaults, as for ICU's parse) the fields of a
  // text in the form the formatter writes; false, leaving the calendar as it was, for any other
  // text.
  bool read(std::u16string_view text, icu::Calendar& calendar) const;

 private:
  struct Piece {
    enum Kind { literal, number, monthName } kind;
    std::u16string text;  // a literal's characters
    UCalendarDateFields field = UCAL_ERA;
    int count = 0;      // the pattern letters, which are the fewest digits a number is written with
    int maxDigits = 0;  // the most digits the field is written with
    int bias = 0;       // what is added to the number read to give the field's value
  };

  std::vector<Piece> pieces_;
  std::vector<std::u16string> months_;  // the wide names, in month order
};
