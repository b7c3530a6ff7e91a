// Conversions between the UTF-8 of C++ text and the UTF-16 that strings store. Malformed input
// becomes U+FFFD rather than being dropped, so lengths stay predictable.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace unicode {

std::u16string fromUTF8(std::string_view utf8);
std::string toUTF8(std::u16string_view utf16);

// The code point that starts at `at`, moving `at` past it. Nothing, with `at` past the bytes
// read, when they are no valid UTF-8 (a stray byte, an overlong form, a surrogate, a value
// beyond U+10FFFF, a sequence cut short): strict readers stop there, lenient ones substitute.
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& at);

void appendUTF16(std::u16string& out, char32_t c);

}  // namespace unicode
