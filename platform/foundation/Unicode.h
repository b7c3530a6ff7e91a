// Conversions between the UTF-8 of C++ text and the UTF-16 that strings store. Malformed input
// becomes U+FFFD rather than being dropped, so lengths stay predictable.
#pragma once

#include <string>
#include <string_view>

namespace unicode {

std::u16string fromUTF8(std::string_view utf8);
std::string toUTF8(std::u16string_view utf16);

}  // namespace unicode
