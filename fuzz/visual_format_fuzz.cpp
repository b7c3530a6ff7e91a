// Visual formats are written by hand and can come from nibs and plug-ins: any bytes, with any
// options, must yield constraints between known views or a refusal that says where, never a
// crash, and never a constraint the solver could not take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/appkit/layout/VisualFormat.h"

using namespace appkit::layout;

namespace {

bool known(const FormatItem& item) {
  return item.isSuperview() || item.name == "a" || item.name == "b" || item.name == "_c";
}

bool validAttribute(NSLayoutAttribute attribute) {
  return attribute >= NSLayoutAttributeLeft && attribute <= NSLayoutAttributeBaseline;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first three bytes are the options: align-all bits and the direction.
  NSLayoutFormatOptions options = data[0] | (data[1] << 8) | ((data[2] & 3ul) << 16);
  std::string_view format(reinterpret_cast<const char*>(data + 3), size - 3);
  FormatNames names;
  names.isView = [](std::string_view name) { return name == "a" || name == "b" || name == "_c"; };
  names.metric = [](std::string_view name) {
    if (name == "m") return Metric{Metric::Found, 8};
    if (name == "p") return Metric{Metric::Found, 500};
    if (name == "s") return Metric{Metric::NotANumber, 0};
    return Metric{};
  };
  ParsedFormat parsed = parseVisualFormat(format, options, names);
  if (parsed.error) {
    if (!parsed.constraints.empty() || parsed.error->message.empty() ||
        parsed.error->position > format.size())
      __builtin_trap();
    return 0;
  }
  for (const FormatConstraint& c : parsed.constraints) {
    if (!known(c.first) || !validAttribute(c.firstAttribute)) __builtin_trap();
    if (c.second && (!known(*c.second) || !validAttribute(c.secondAttribute))) __builtin_trap();
    if (c.first.isSuperview() && c.second && c.second->isSuperview()) __builtin_trap();
    if (!std::isfinite(c.constant) || !(c.priority > 0 && c.priority <= 1000)) __builtin_trap();
    if (c.relation < -1 || c.relation > 1) __builtin_trap();
  }
  return 0;
}
