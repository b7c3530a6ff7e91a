// UTF-8 from outside (mail text, files, the command line) becomes UTF-16 and back: whatever the
// bytes, decoding never reads past them, and re-encoding what was decoded decodes to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string decoded = unicode::fromUTF8(bytes);
  if (decoded.size() > size) std::abort();  // at most one code unit per byte
  if (unicode::fromUTF8(unicode::toUTF8(decoded)) != decoded) std::abort();

  // The same bytes read as UTF-16, lone surrogates included, encode to well-formed UTF-8.
  std::u16string_view units(reinterpret_cast<const char16_t*>(data), size / 2);
  std::string encoded = unicode::toUTF8(units);
  if (unicode::toUTF8(unicode::fromUTF8(encoded)) != encoded) std::abort();
  return 0;
}
