// Typed message sends. `msg<R>(receiver, "name:"_sel, args...)` finds the implementation through
// the receiver's class (cached after the first send), checks it against the signature that R and
// the argument types make, and calls it. A nil receiver, an unknown selector or a signature
// mismatch yields R's zero; the last two are reported as faults.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/runtime/Layout.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"

namespace rt {

// The object as `T*` when its layout includes T; otherwise null, and a non-null object of another
// layout is a fault.
template <class T>
T* cast(id object) {
  if constexpr (std::is_same_v<T, NSObject>) {
    return object;
  } else {
    if (!object) return nullptr;
    if (layoutIncludes(object->isa->layout, layoutFor<T>())) return static_cast<T*>(object);
    reportFault(std::string("expected an object of layout ") + layoutFor<T>()->name + ", got a " +
                object->isa->name);
    return nullptr;
  }
}

// Like cast, but a mismatch is an answer, not a fault.
template <class T>
T* dynamicCast(id object) {
  if (!object || !layoutIncludes(object->isa->layout, layoutFor<T>())) return nullptr;
  return static_cast<T*>(object);
}


namespace detail {

template <class T>
auto normalize(T&& value) -> norm_t<T> {
  using N = norm_t<T>;
  if constexpr (requires { value.get(); } && std::is_same_v<N, id>)
    return value.get();
  else
    return static_cast<N>(value);
}

// The caller's view of a normalized result: object results are checked against the class the
// caller asked for.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using element = T;
};

template <class R>
R denormalize(norm_t<R> value) {
  if constexpr (IsRef<R>::value)
    return R(cast<typename IsRef<R>::element>(value));
  else if constexpr (std::is_pointer_v<R> && std::is_same_v<norm_t<R>, id> &&
                     !std::is_same_v<R, id>)
    return cast<std::remove_cv_t<std::remove_pointer_t<R>>>(value);
  else
    return static_cast<R>(value);
}

template <class R>
R zero() {
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace detail

namespace detail {

// Calls a checked implementation through its own function type.
template <class R, class... A>
R invoke(const Imp* imp, id self, SEL sel, A&&... args) {
  if (!imp) return zero<R>();
  using NR = norm_t<R>;
  auto fn = reinterpret_cast<NR (*)(id, SEL, norm_t<A>...)>(imp->fn);
  if constexpr (std::is_void_v<R>)
    fn(self, sel, normalize(std::forward<A>(args))...);
  else
    return denormalize<R>(fn(self, sel, normalize(std::forward<A>(args))...));
}

}  // namespace detail

template <class R = id, class... A>
R msg(id self, SEL sel, A&&... args) {
  if (!self) return detail::zero<R>();
  const Imp* imp = detail::lookUp(self, sel, signatureOf<norm_t<R>, norm_t<A>...>());
  return detail::invoke<R>(imp, self, sel, std::forward<A>(args)...);
}

// Sends to the implementation that `owner`'s base class provides: how an override reaches the
// method it overrides. `owner` is the class whose method is running (not the receiver's class).
template <class R = id, class... A>
R msgSuper(id self, Class owner, SEL sel, A&&... args) {
  if (!self) return detail::zero<R>();
  const Imp* imp =
      detail::lookUpSuper(self, owner, sel, signatureOf<norm_t<R>, norm_t<A>...>());
  return detail::invoke<R>(imp, self, sel, std::forward<A>(args)...);
}

}  // namespace rt
