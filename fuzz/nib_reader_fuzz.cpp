// Nib files come from bundles that anyone can edit: any bytes must yield a description or a
// refusal that says why, never a crash or a runaway recursion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/appkit/NibDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto description =
      nib::NibDescription::read(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!description && error.empty()) __builtin_trap();
  if (description && !error.empty()) __builtin_trap();
  return 0;
}
