#include "platform/foundation/Unicode.h"

namespace unicode {
namespace {

constexpr char32_t replacement = 0xFFFD;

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
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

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
  char32_t c = lead & (trail == 0 ? 0x7F : 0x7F >> (trail + 1));
  int taken = 1;
  for (; taken <= trail; ++taken) {
    if (at + taken >= utf8.size()) break;
    auto next = static_cast<unsigned char>(utf8[at + taken]);
    if ((next & 0xC0) != 0x80) break;
    c = (c << 6) | (next & 0x3F);
  }
  at += taken;
  bool complete = taken == trail + 1;
  if (!complete || c < smallest[trail] || c > 0x10FFFF || isSurrogate(c)) return std::nullopt;
  return c;
}

std::u16string fromUTF8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // Header texts, keys and selectors are mostly ASCII, a unit each: no decoding for those.
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out.push_back(static_cast<char16_t>(byte));
      ++i;
      continue;
    }
    appendUTF16(out, nextCodePoint(utf8, i).value_or(replacement));
  }
  return out;
}

std::string toUTF8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (isSurrogate(c)) {
      c = replacement;
    }
    appendUTF8(out, c);
  }
  return out;
}

}  // namespace unicode
