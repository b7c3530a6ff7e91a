// Text as a file in another encoding holds it, for readers that must tell encodings apart by
// their byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The UTF-16 code units of `text` behind a byte-order mark, in the byte order asked for.
inline std::string utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

}  // namespace testing_support
