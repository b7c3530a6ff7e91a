#include "platform/foundation/StringFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/foundation/NSString.h"
#include "platform/foundation/Unicode.h"
#include "platform/runtime/Messaging.h"

namespace format {
namespace {

struct Conversion {
  std::string flags;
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
      return toUTF8(rt::msg<NSString*>(a.object, "description"_sel));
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
  std::size_t pad = c.width > 0 && static_cast<std::size_t>(c.width) > characters
                        ? c.width - characters
                        : 0;
  bool left = c.flags.find('-') != std::string::npos;
  if (!left) out.append(pad, ' ');
  out.append(text);
  if (left) out.append(pad, ' ');
}

void appendCharacter(std::string& out, long long code) {
  char32_t c = code < 0 || code > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(code);
  char16_t units[2];
  std::u16string_view view;
  if (c < 0x10000) {
    units[0] = static_cast<char16_t>(c);
    view = std::u16string_view(units, 1);
  } else {
    units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    view = std::u16string_view(units, 2);
  }
  out += unicode::toUTF8(view);
}

void appendConversion(std::string& out, const Conversion& c, const Argument& a) {
  switch (c.type) {
    case 'd':
    case 'i':
      if (a.kind == Argument::Text || a.kind == Argument::Object) return appendPadded(out, c, textOf(a));
      appendPrintf(out, spec(c, "ll", 'd'),
                   a.kind == Argument::Floating ? clampToInteger(a.floating)
                   : a.kind == Argument::Unsigned ? static_cast<long long>(a.unsignedInteger)
                                                  : a.integer);
      return;
    case 'u':
    case 'x':
    case 'X':
      if (a.kind == Argument::Text || a.kind == Argument::Object) return appendPadded(out, c, textOf(a));
      appendPrintf(out, spec(c, "ll", c.type),
                   a.kind == Argument::Floating ? static_cast<unsigned long long>(clampToInteger(a.floating))
                   : a.kind == Argument::Signed ? static_cast<unsigned long long>(a.integer)
                                                : a.unsignedInteger);
      return;
    case 'f':
    case 'e':
    case 'g':
      if (a.kind == Argument::Text || a.kind == Argument::Object) return appendPadded(out, c, textOf(a));
      appendPrintf(out, spec(c, "", c.type),
                   a.kind == Argument::Floating ? a.floating
                   : a.kind == Argument::Signed ? static_cast<double>(a.integer)
                                                : static_cast<double>(a.unsignedInteger));
      return;
    case 'c':
      if (a.kind == Argument::Signed) return appendCharacter(out, a.integer);
      if (a.kind == Argument::Unsigned)
        return appendCharacter(out, static_cast<long long>(a.unsignedInteger & 0x1FFFFF));
      return appendPadded(out, c, textOf(a));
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
    if (next < arguments.size()) appendConversion(out, c, arguments[next++]);
  }
  return out;
}

}  // namespace format
