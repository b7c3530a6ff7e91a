/*
 * Turns the text of a mail date into seconds since 1970, or into nothing when the text is refused.
 * A trailing comment is cut first, then the refused forms are checked, and only what is left
 * reaches one of two formatters, picked by whether a comma remains. UTF-8 callers pass through the
 * UTF-16 overload, so both get the same answer.
 */
#include "host/store/GateDates.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"

namespace host {
namespace {

// Gives up its reference, so the caller's static pointer stays valid for the life of the process.
NSDateFormatter* formatterFor(const char* pattern) {
  auto formatter = NSDateFormatter::make();
  formatter->setLocale(NSLocale::make("en_US_POSIX"));
  formatter->setTimeZone(NSTimeZone::named("GMT"));
  formatter->setDateFormat(NSString::make(pattern));
  return formatter.leak();
}

bool isBidiMark(UChar32 c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The forms that the formatter takes and the plug-in's reader refuses.
bool isRefusedForm(std::u16string_view text) {
  if (text.find(u'\u221E') != std::u16string_view::npos) return true;
  if (text.find(u"NaN") != std::u16string_view::npos) return true;
  // An exponent: a digit, perhaps bidirectional marks, then E.
  bool afterDigit = false;
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    if ((c == u'e' || c == u'E') && afterDigit) return true;
    // A direction mark keeps the state and other characters reset it: "1E5" is refused, "1 E5" is
    // not.
    afterDigit = u_charType(c) == U_DECIMAL_DIGIT_NUMBER || (afterDigit && isBidiMark(c));
  }
  // The zone: what follows the last space must be "Z" or a signed number.
  std::size_t zone = text.size();
  while (zone > 0 && !u_isUWhiteSpace(text[zone - 1]) && text[zone - 1] != u'\u200E' &&
         text[zone - 1] != u'\u200F')
    --zone;
  if (zone == text.size()) return false;
  const std::u16string_view rest = text.substr(zone);
  // "GMT" is refused here, while "+0100" goes on to the formatter.
  return u_isalpha(rest[0]) && rest != u"Z" && rest != u"z";
}

}  // namespace

std::optional<double> gateMailDateSince1970(std::string_view utf8) {
  return gateMailDateSince1970(NSString::make(utf8)->utf16());
}

std::optional<double> gateMailDateSince1970(std::u16string_view text) {
  static NSDateFormatter* const withWeekday = formatterFor("EEE, d MMM yyyy HH:mm:ss ZZZ");
  static NSDateFormatter* const plain = formatterFor("d MMM yyyy HH:mm:ss ZZZ");
  // Comes before the checks: in "+0000 (Pacific Time)" the zone would otherwise be taken as
  // "Time)" and refused.
  if (std::size_t comment = text.find(u" ("); comment != std::u16string_view::npos)
    text = text.substr(0, comment);
  if (text.empty() || isRefusedForm(text)) return std::nullopt;
  double instant = 0;
  NSDateFormatter* formatter = text.find(u',') != std::u16string_view::npos ? withWeekday : plain;
  if (!formatter->parsed(text, instant)) return std::nullopt;
  return instant + Clock::referenceDateFrom1970;
}

}  // namespace host
