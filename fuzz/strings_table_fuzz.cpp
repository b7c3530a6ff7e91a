// Strings tables come from bundles that anyone can edit: any bytes must yield a table or a
// refusal, never a crash, and a table must answer for every key it holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/StringsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::size_t errorLine = 0;
  auto table =
      StringsTable::parse(std::string_view(reinterpret_cast<const char*>(data), size), &errorLine);
  if (table) {
    for (const auto& [key, value] : table->entries())
      if (table->find(key) != &value) __builtin_trap();
  } else if (errorLine > size + 1) {
    __builtin_trap();
  }
  return 0;
}
