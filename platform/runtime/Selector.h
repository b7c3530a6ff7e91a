// Selectors: method names interned once, compared by address.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace rt {

struct SendKey;

struct SelectorRecord {
  std::string name;
  // The signatures this selector has been sent with, each interned once (see SendKey).
  mutable std::atomic<const SendKey*> sendKeys{nullptr};
};

// Interns `name`; the same name always gives the same selector. Takes a lock: names known at
// compile time go through selectorNamed, which interns once per name and library.
SEL selRegisterName(std::string_view name);
const char* selGetName(SEL sel);

template <std::size_t N>
struct SelectorLiteral {
  char text[N];
  constexpr SelectorLiteral(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// Interned while the library that uses the name loads, and read as a plain global after that:
// a send pays no guard. Code that runs before its library's initializers (another static
// initializer) finds it empty and interns on the spot.
template <SelectorLiteral Name>
struct InternedSelector {
  static inline const SEL value = selRegisterName(Name.text);
};

template <SelectorLiteral Name>
[[gnu::always_inline]] inline SEL selectorNamed() {
  SEL sel = InternedSelector<Name>::value;
  if (sel) [[likely]]
    return sel;
  return selRegisterName(Name.text);
}

}  // namespace rt

// The selector of a name known where it is written; for code whose selectors are declared
// typed (rt::Selector), this is the rare untyped case.
template <rt::SelectorLiteral Name>
SEL operator""_sel() {
  return rt::selectorNamed<Name>();
}
