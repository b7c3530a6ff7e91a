// SHA-256 (FIPS 180-4), for names and records that must differ for any two texts anyone could
// write: the local drop's file names, the journal of accepted messages.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The digest of `text` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view text);

}  // namespace host
