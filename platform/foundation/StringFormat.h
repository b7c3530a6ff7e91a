// printf-style formats for `NSString::format` and `NSLog`. A format is always a string literal
// checked while compiling (known conversions, one argument each); the arguments are typed C++
// values, so a conversion given another kind of value prints that value, never garbage.
//
// Conversions: %@ (the object's description, "(null)" for nil), %s, %d, %i, %u, %x, %X, %f, %e,
// %g, %c, %%, with the length modifiers l, ll, z, h ignored, and flags, width and precision as
// in printf. A format read at run time (a translated text) may also number its conversions,
// "%2$@ %1$@", to take the arguments in another order; a literal cannot.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Ref.h"

namespace format {

struct Argument {
  enum Kind { Signed, Unsigned, Floating, Text, Object };
  Kind kind = Signed;
  long long integer = 0;
  unsigned long long unsignedInteger = 0;
  double floating = 0;
  std::string_view text;
  id object = nullptr;
};

template <class T>
Argument argument(const T& value) {
  using V = std::remove_cvref_t<T>;
  Argument a;
  if constexpr (std::is_enum_v<V>) {
    return argument(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_same_v<V, bool> || std::signed_integral<V> ||
                       std::is_same_v<V, char>) {
    a.kind = Argument::Signed;
    a.integer = value;
  } else if constexpr (std::unsigned_integral<V>) {
    a.kind = Argument::Unsigned;
    a.unsignedInteger = value;
  } else if constexpr (std::floating_point<V>) {
    a.kind = Argument::Floating;
    a.floating = value;
  } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
    a.kind = Argument::Object;
  } else if constexpr (std::is_convertible_v<V, std::string_view>) {
    a.kind = Argument::Text;
    if constexpr (std::is_pointer_v<V>)
      a.text = value ? std::string_view(value) : std::string_view("(null)");
    else
      a.text = value;
  } else if constexpr (std::is_convertible_v<V, id>) {
    a.kind = Argument::Object;
    a.object = value;
  } else {
    static_assert(std::is_convertible_v<V, id>, "this type cannot be formatted");
  }
  return a;
}

// The number of arguments the format takes; not a constant expression when the format has an
// unknown or unfinished conversion, which turns a bad literal into a compile error.
consteval std::size_t conversionCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    ++i;
    while (i < text.size() && std::string_view("-+ #0").find(text[i]) != std::string_view::npos)
      ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    while (i < text.size() && std::string_view("lhz").find(text[i]) != std::string_view::npos) ++i;
    if (i >= text.size()) throw "a format ends inside a conversion";
    if (text[i] == '%') continue;
    if (std::string_view("@sdiuxXfegc").find(text[i]) == std::string_view::npos)
      throw "a format has an unknown conversion";
    ++count;
  }
  return count;
}

template <class... Args>
struct FormatString {
  template <std::size_t N>
  consteval FormatString(const char (&literal)[N]) : text(literal, N - 1) {
    if (conversionCount(text) != sizeof...(Args))
      throw "a format needs exactly one argument for each conversion";
  }
  std::string_view text;
};

template <class... Args>
using Format = FormatString<std::type_identity_t<Args>...>;

std::string formatUTF8(std::string_view format, std::span<const Argument> arguments);

template <class... Args>
std::string formatUTF8(Format<Args...> format, const Args&... args) {
  const Argument arguments[sizeof...(Args) + 1] = {argument(args)...};
  return formatUTF8(format.text, std::span<const Argument>(arguments, sizeof...(Args)));
}

}  // namespace format
