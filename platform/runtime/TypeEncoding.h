// Type encodings and method signatures. A send is checked by comparing the caller's signature
// with the running implementation's; both are interned, so the check is one pointer compare.
//
// Types are normalized before they are encoded: every object pointer becomes `id`, `Ref<T>`
// becomes `id`, enums become their underlying type. Two signatures are equal exactly when
// their normalized C++ function types are equal, which is what makes the call well defined.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Types.h"

namespace rt {

struct Signature {
  std::string text;
};

const Signature* internSignature(std::string_view text);

// Encodings of the normalized types. Foundation adds its structures (NSRect, NSRange, ...).
template <class T, class = void>
struct Encoding;  // No encoding: the type cannot cross a message send.

#define DEFERRO_ENCODING(Type, Text)               \
  template <>                                      \
  struct rt::Encoding<Type> {                      \
    static constexpr std::string_view text = Text; \
  }

}  // namespace rt

DEFERRO_ENCODING(void, "v");
DEFERRO_ENCODING(bool, "B");
DEFERRO_ENCODING(char, "c");
DEFERRO_ENCODING(signed char, "c");
DEFERRO_ENCODING(unsigned char, "C");
DEFERRO_ENCODING(short, "s");
DEFERRO_ENCODING(unsigned short, "S");
DEFERRO_ENCODING(int, "i");
DEFERRO_ENCODING(unsigned int, "I");
DEFERRO_ENCODING(long, "q");
DEFERRO_ENCODING(unsigned long, "Q");
DEFERRO_ENCODING(float, "f");
DEFERRO_ENCODING(double, "d");
DEFERRO_ENCODING(id, "@");
DEFERRO_ENCODING(Class, "#");
DEFERRO_ENCODING(SEL, ":");
DEFERRO_ENCODING(const char*, "*");
DEFERRO_ENCODING(void*, "^v");
DEFERRO_ENCODING(id*, "^@");
DEFERRO_ENCODING(BOOL*, "^B");

namespace rt {

template <class T>
class Ref;

// Whether T* points at an object. Declarations name classes that are only declared at that point,
// and only object classes are ever passed that way, so a class that is not complete yet counts as
// one; a complete class counts when it derives from NSObject.
template <class T, class = void>
struct IsComplete : std::false_type {};
template <class T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

template <class T>
constexpr bool pointsAtObject() {
  if constexpr (!std::is_class_v<T> || std::is_same_v<T, ClassRecord>)
    return false;
  else if constexpr (IsComplete<T>::value)
    return std::is_base_of_v<NSObject, T>;
  else
    return true;
}

template <class T>
struct Normalize {
  using type = T;
};
template <class T>
requires std::is_enum_v<T>
struct Normalize<T> {
  using type = std::underlying_type_t<T>;
};
template <class T>
requires(pointsAtObject<T>()) struct Normalize<T*> {
  using type = id;
};
template <class T>
requires(pointsAtObject<T>()) struct Normalize<const T*> {
  using type = id;
};
template <>
struct Normalize<ClassRecord*> {
  using type = Class;
};
template <class T>
struct Normalize<Ref<T>> {
  using type = typename Normalize<T*>::type;
};
template <>
struct Normalize<long long> {
  using type = long;
};
template <>
struct Normalize<unsigned long long> {
  using type = unsigned long;
};
template <>
struct Normalize<std::nullptr_t> {
  using type = id;
};
template <>
struct Normalize<char*> {
  using type = const char*;
};

template <class T>
using norm_t = typename Normalize<std::remove_cvref_t<T>>::type;

template <class R, class... A>
[[gnu::noinline, gnu::cold]] std::string signatureText() {
  std::string text(Encoding<R>::text);
  text += "@:";
  ((text += Encoding<A>::text), ...);
  return text;
}

// Interned while the library loads, read without a guard; empty only for code that runs before
// its library's initializers, which then interns on the spot.
template <class R, class... A>
struct InternedSignature {
  static inline const Signature* const value = internSignature(signatureText<R, A...>());
};

// The interned signature of a method returning R with arguments A (self and _cmd implied).
template <class R, class... A>
[[gnu::always_inline]] inline const Signature* signatureOf() {
  const Signature* sig = InternedSignature<R, A...>::value;
  if (sig) [[likely]]
    return sig;
  return internSignature(signatureText<R, A...>());
}

}  // namespace rt
