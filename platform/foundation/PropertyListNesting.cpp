#include "platform/foundation/PropertyListNesting.h"

namespace {

// Whether a container's tag name starts at `at` and ends there as a name.
bool containerNameAt(std::string_view bytes, std::size_t at) {
  for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
    if (bytes.substr(at, name.size()) != name) continue;
    std::size_t end = at + name.size();
    if (end == bytes.size()) return true;
    char next = bytes[end];
    if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n')
      return true;
  }
  return false;
}

}  // namespace

bool propertyListNestingWithin(std::string_view bytes, std::size_t limit) {
  std::size_t depth = 0;
  for (std::size_t at = bytes.find('<'); at != std::string_view::npos;
       at = bytes.find('<', at + 1)) {
    if (at + 1 < bytes.size() && bytes[at + 1] == '/') {
      if (containerNameAt(bytes, at + 2) && depth > 0) --depth;
      continue;
    }
    if (!containerNameAt(bytes, at + 1)) continue;
    std::size_t close = bytes.find('>', at);
    if (close == std::string_view::npos) return true;  // cut short: the parser refuses it
    if (bytes[close - 1] == '/') continue;             // an empty <array/> opens nothing
    if (++depth > limit) return false;
  }
  return true;
}
