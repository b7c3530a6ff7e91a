/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, with a shortcut for ASCII. Both
 * whole-text converters first copy unit by unit while OR-ing what they see, and throw that copy
 * away if anything was not ASCII. The slow path then decodes and encodes; bad sequences and
 * unpaired surrogates come out as U+FFFD.
 */
#include "platform/foundation/Unicode.h"

namespace unicode {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Picks the length by range: U+20AC takes three bytes, E2 82 AC. Surrogates are not caught here,
// so toUTF8 replaces them first.
void appendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

void appendUTF16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // U+1F600 leaves 0xF600 here; its upper and lower ten bits give the pair D83D DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// `at` must be below the size, since the lead byte is read without a check.
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& at) {
  static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  auto lead = static_cast<unsigned char>(utf8[at]);
  int trail = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  if (trail < 0) {
    ++at;
    return std::nullopt;
  }
  // The mask strips the length marker: one trailing byte keeps five bits, two keep four, three
  // keep three.
  char32_t c = lead & (trail == 0 ? 0x7F : 0x7F >> (trail + 1));
  int taken = 1;
  for (; taken <= trail; ++taken) {
    if (at + taken >= utf8.size()) break;
    auto next = static_cast<unsigned char>(utf8[at + taken]);
    // A byte that does not continue the sequence is left unread: in E2 41 only E2 is consumed and
    // the A survives.
    if ((next & 0xC0) != 0x80) break;
    c = (c << 6) | (next & 0x3F);
  }
  at += taken;
  bool complete = taken == trail + 1;
  // C0 80 decodes to 0, below the 0x80 that two bytes must reach, and is refused as overlong.
  if (!complete || c < smallest[trail] || c > 0x10FFFF || isSurrogate(c)) return std::nullopt;
  return c;
}

std::u16string fromUTF8(std::string_view utf8) {
  // Header texts, keys and selectors are mostly ASCII, a unit each: they are widened in one pass
  // that also tells whether any byte was not ASCII, and only then decoded.
  std::u16string out(utf8.size(), u'\0');
  unsigned char seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    seen |= byte;
    out[i] = byte;
  }
  if (seen < 0x80) return out;
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    // The ASCII runs of mixed text are widened in one go too.
    std::size_t run = i;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
    if (run > i) {
      const std::size_t at = out.size();
      out.resize(at + (run - i));
      for (std::size_t k = i; k < run; ++k)
        out[at + (k - i)] = static_cast<char16_t>(static_cast<unsigned char>(utf8[k]));
      i = run;
      continue;
    }
    appendUTF16(out, nextCodePoint(utf8, i).value_or(replacement));
  }
  return out;
}

std::string toUTF8(std::u16string_view utf16) {
  // As above: ASCII is narrowed in one pass, and only other text is encoded.
  std::string out(utf16.size(), '\0');
  char16_t seen = 0;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    seen |= utf16[i];
    out[i] = static_cast<char>(utf16[i]);
  }
  if (seen < 0x80) return out;
  out.clear();
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    std::size_t run = i;
    while (run < utf16.size() && utf16[run] < 0x80) ++run;
    if (run > i) {
      const std::size_t at = out.size();
      out.resize(at + (run - i));
      for (std::size_t k = i; k < run; ++k) out[at + (k - i)] = static_cast<char>(utf16[k]);
      // One short of the run's end, because the loop's own ++i follows the continue.
      i = run - 1;
      continue;
    }
    char32_t c = utf16[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The ++i consumes the low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (isSurrogate(c)) {
      c = replacement;
    }
    appendUTF8(out, c);
  }
  return out;
}

}  // namespace unicode
