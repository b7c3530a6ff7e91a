// Selectors: method names interned once, compared by address.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace rt {

struct SelectorRecord {
  std::string name;
};

// Interns `name`; the same name always gives the same selector. Takes a lock: call sites use
// the `_sel` literal, which interns once per call site.
SEL selRegisterName(std::string_view name);
const char* selGetName(SEL sel);

template <std::size_t N>
struct SelectorLiteral {
  char text[N];
  constexpr SelectorLiteral(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

}  // namespace rt

template <rt::SelectorLiteral Name>
SEL operator""_sel() {
  static const SEL sel = rt::selRegisterName(Name.text);
  return sel;
}
