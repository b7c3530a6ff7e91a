#include "platform/foundation/StringFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Unicode.h"
#include "platform/runtime/Messaging.h"

namespace format {
namespace {

struct Conversion {
  std::string flags;
  // -1 means not written in the format, which differs from 0: "%.0f" asks for no decimals, "%f"
  // for the usual six.
  int width = -1;
  int precision = -1;
  char type = 0;
};

// Builds the printf spec for one typed value from parts that came from a checked literal.
std::string spec(const Conversion& c, const char* length, char type) {
  std::string s = "%" + c.flags;
  if (c.width >= 0) s += std::to_string(c.width);
  if (c.precision >= 0) s += "." + std::to_string(c.precision);
  s += length;
  s += type;
  return s;
}

template <class T>
void appendPrintf(std::string& out, const std::string& spec, T value) {
  char buffer[128];
  // snprintf returns the full length even when the buffer is too small. 1e300 under "%f" needs 308
  // characters, so a second pass writes into a string of 309, the extra one for the terminating
  // zero.
  int n = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, n);
    return;
  }
  std::string big(n + 1, '\0');
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  out.append(big.data(), n);
}

// Casting a double that long long cannot hold is undefined in C++. The bound 9.2e18 lies just
// under 2^63, about 9.223e18, so the cast is reached only with values that fit.
long long clampToInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<long long>::max();
  if (value <= -9.2e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

std::string textOf(const Argument& a) {
  switch (a.kind) {
    case Argument::Text:
      return std::string(a.text);
    case Argument::Object: {
      if (!a.object) return "(null)";
      return toUTF8(sel::description(a.object));
    }
    case Argument::Signed:
      return std::to_string(a.integer);
    case Argument::Unsigned:
      return std::to_string(a.unsignedInteger);
    case Argument::Floating: {
      std::string s;
      appendPrintf(s, "%g", a.floating);
      return s;
    }
  }
  return {};
}

void appendPadded(std::string& out, const Conversion& c, std::string_view text) {
  std::size_t characters = 0;
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++characters;
  std::size_t pad =
      c.width > 0 && static_cast<std::size_t>(c.width) > characters ? c.width - characters : 0;
  bool left = c.flags.find('-') != std::string::npos;
  if (!left) out.append(pad, ' ');
  out.append(text);
  if (left) out.append(pad, ' ');
}

void appendCharacter(std::string& out, const Argument& a) {
  long long code = a.kind == Argument::Unsigned
                       ? static_cast<long long>(a.unsignedInteger & 0x1FFFFF)
                       : a.integer;
  char32_t c = code < 0 || code > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(code);
  std::u16string units;
  if (c < 0x10000) {
    units += static_cast<char16_t>(c);
  } else {
    units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
  out += unicode::toUTF8(units);
}

// A number argument as each numeric conversion reads it.
long long asSigned(const Argument& a) {
  if (a.kind == Argument::Floating) return clampToInteger(a.floating);
  if (a.kind == Argument::Unsigned) return static_cast<long long>(a.unsignedInteger);
  return a.integer;
}

unsigned long long asUnsigned(const Argument& a) {
  if (a.kind == Argument::Unsigned) return a.unsignedInteger;
  return static_cast<unsigned long long>(asSigned(a));
}

double asDouble(const Argument& a) {
  if (a.kind == Argument::Floating) return a.floating;
  if (a.kind == Argument::Unsigned) return static_cast<double>(a.unsignedInteger);
  return static_cast<double>(a.integer);
}

bool isNumber(const Argument& a) {
  return a.kind != Argument::Text && a.kind != Argument::Object;
}

void appendConversion(std::string& out, const Conversion& c, const Argument& a) {
  bool numeric = std::string_view("diuxXfegc").find(c.type) != std::string_view::npos;
  if (numeric && !isNumber(a)) return appendPadded(out, c, textOf(a));
  switch (c.type) {
    case 'd':
    case 'i':
      return appendPrintf(out, spec(c, "ll", 'd'), asSigned(a));
    case 'u':
    case 'x':
    case 'X':
      return appendPrintf(out, spec(c, "ll", c.type), asUnsigned(a));
    case 'f':
    case 'e':
    case 'g':
      return appendPrintf(out, spec(c, "", c.type), asDouble(a));
    case 'c':
      return a.kind == Argument::Floating ? appendPadded(out, c, textOf(a))
                                          : appendCharacter(out, a);
    default: {
      std::string text = textOf(a);
      if (c.precision >= 0 && a.kind == Argument::Text && text.size() > std::size_t(c.precision))
        text.resize(c.precision);
      return appendPadded(out, c, text);
    }
  }
}

}  // namespace

std::string formatUTF8(std::string_view format, std::span<const Argument> arguments) {
  std::string out;
  out.reserve(format.size() + 16 * arguments.size());
  std::size_t next = 0;
  auto digits = [&](std::size_t& i) {
    int value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
      value = value * 10 + (format[i++] - '0');
    return value;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    Conversion c;
    ++i;
    // A translated text may take its arguments in another order: "%2$@ … %1$@".
    std::optional<std::size_t> position;
    if (std::size_t start = i; i < format.size() && format[i] >= '1' && format[i] <= '9') {
      int index = digits(i);
      if (i < format.size() && format[i] == '$') {
        position = static_cast<std::size_t>(index - 1);
        ++i;
      } else {
        i = start;
      }
    }
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
      c.flags.push_back(format[i++]);
    if (i < format.size() && format[i] >= '0' && format[i] <= '9') c.width = digits(i);
    if (i < format.size() && format[i] == '.') {
      ++i;
      c.precision = digits(i);
    }
    while (i < format.size() && std::string_view("lhz").find(format[i]) != std::string_view::npos)
      ++i;
    if (i >= format.size()) break;
    c.type = format[i];
    if (c.type == '%') {
      out.push_back('%');
      continue;
    }
    std::size_t index = position ? *position : next++;
    if (index < arguments.size()) appendConversion(out, c, arguments[index]);
  }
  return out;
}

}  // namespace format
