// Message sends: typed through a selector's declaration (rt::Selector, rt::Hook), or untyped with
// rt::msg for a selector made at run time. A send finds the implementation through the receiver's
// class (cached after the first send), checks it against the signature of the declaration or of
// the arguments, and calls it. A nil receiver, an unknown selector or a signature mismatch yields
// the result's zero; the last two are reported as faults.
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

// The checked downcasts of a strong reference.
template <class T, class U>
Ref<T> cast(const Ref<U>& object) {
  return Ref<T>(cast<T>(object.get()));
}
template <class T, class U>
Ref<T> dynamicCast(const Ref<U>& object) {
  return Ref<T>(dynamicCast<T>(object.get()));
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
[[gnu::always_inline]] inline R call(Fn fn, id self, SEL sel, A&&... args) {
  using NR = norm_t<R>;
  auto typed = reinterpret_cast<NR (*)(id, SEL, norm_t<A>...)>(fn);
  if constexpr (std::is_void_v<R>)
    typed(self, sel, normalize(std::forward<A>(args))...);
  else
    return denormalize<R>(typed(self, sel, normalize(std::forward<A>(args))...));
}

// The same when the lookup may have failed (and reported why).
template <class R, class... A>
R invoke(Fn fn, id self, SEL sel, A&&... args) {
  if (!fn) return zero<R>();
  return call<R>(fn, self, sel, std::forward<A>(args)...);
}

template <class R, class... A>
[[gnu::always_inline]] inline R send(id self, const SendKey* key, A&&... args) {
  if (!self) [[unlikely]]
    return zero<R>();
  const CacheEntry& slot = firstSlot(self, key);
  if (slot.key.load(std::memory_order_acquire) == key) [[likely]]
    return call<R>(slot.fn, self, key->sel, std::forward<A>(args)...);
  return invoke<R>(lookUp(self, key), self, key->sel, std::forward<A>(args)...);
}

template <class R, class... A>
R sendSuper(id self, Class owner, const SendKey* key, A&&... args) {
  if (!self) return zero<R>();
  return invoke<R>(lookUpSuper(self, owner, key), self, key->sel, std::forward<A>(args)...);
}

template <class R, class... A>
const SendKey* untypedKey(SEL sel) {
  return sendKeyFor(sel, signatureOf<norm_t<R>, norm_t<A>...>());
}

// The key of a typed send, as a plain global once its library has loaded.
template <SelectorLiteral Name, class R, class... A>
[[gnu::always_inline]] inline const SendKey* typedKey() {
  const SendKey* key = InternedSendKey<Name, norm_t<R>, norm_t<A>...>::value;
  if (key) [[likely]]
    return key;
  return untypedKey<R, A...>(selectorNamed<Name>());
}

void reportMissingExchange(id self, SEL donor);

}  // namespace detail

// An untyped send, for a selector made at run time: the return type is given, the argument types
// are those of the arguments. Selectors known where they are written are declared typed.
template <class R = id, class... A>
R msg(id self, SEL sel, A&&... args) {
  if (!self) return detail::zero<R>();
  const SendKey* key = detail::untypedKey<R, A...>(sel);
  if (!key) {
    reportFault("a nil selector was sent");
    return detail::zero<R>();
  }
  return detail::send<R>(self, key, std::forward<A>(args)...);
}

// An object argument of a typed send, declared as `T*`: what may be passed where the method takes
// a T. An object of T or of a class derived from it is checked by the compiler; a plain `id`
// (or nil) passes as it does on the platform, and the method's own entry checks its layout.
template <class T>
class ObjectParam {
 public:
  template <class P>
  requires(std::is_same_v<std::remove_cvref_t<P>, id> || std::is_null_pointer_v<P> ||
           std::is_same_v<std::remove_cvref_t<P>, Ref<NSObject>> ||
           std::is_convertible_v<const P&, T*>) ObjectParam(const P& object)
      : object_(toObject(object)) {}

  id get() const { return object_; }

 private:
  template <class P>
  static id toObject(const P& object) {
    if constexpr (std::is_convertible_v<const P&, T*>)
      return static_cast<T*>(object);
    else
      return static_cast<id>(object);
  }
  id object_;
};

template <class T>
struct Normalize<ObjectParam<T>> {
  using type = id;
};

template <class T>
struct ParamOf {
  using type = T;
};
template <class T>
requires(pointsAtObject<T>()) struct ParamOf<T*> {
  using type = ObjectParam<T>;
};
template <class T>
using param_t = typename ParamOf<T>::type;

// A selector declared once with its C++ signature, next to the class that defines it:
//
//   inline constexpr rt::Selector<"setState:", void(NSInteger)> setState;
//   sel::setState(button, NSOnState);
//
// The compiler checks the arguments of every send and converts them to the declared types;
// registering a method under the declaration checks the function's signature too. The receiver
// is any object or class, and nil yields the result's zero.
template <SelectorLiteral Name, class Signature>
struct Selector;

template <SelectorLiteral Name, class R, class... A>
struct Selector<Name, R(A...)> {
  using signature = R(A...);
  static constexpr const char* name = Name.text;

  [[gnu::always_inline]] static SEL sel() { return selectorNamed<Name>(); }

  [[gnu::always_inline]] R operator()(id receiver, param_t<A>... args) const {
    return detail::send<R>(receiver, detail::typedKey<Name, R, A...>(), args...);
  }

  // The implementation of `owner`'s base class: an override's call of what it overrides.
  R super(id receiver, Class owner, param_t<A>... args) const {
    return detail::sendSuper<R>(receiver, owner, detail::typedKey<Name, R, A...>(), args...);
  }

  // Whether the object answers this selector, asked by message so that an override is heard.
  bool isAnsweredBy(id receiver) const;
};

// A hook: the host's selector, the plug-in's donor selector and the signature they share. After
// the exchange the host selector runs the donor's code, and the donor's code reaches the host's
// own implementation with `original`, which sends the donor selector. Before the exchange (or
// when it failed) the donor selector still runs the donor's code; `original` then reports a
// fault and yields zero instead of calling the hook again.
template <SelectorLiteral HostName, SelectorLiteral DonorName, class Signature>
struct Hook;

template <SelectorLiteral HostName, SelectorLiteral DonorName, class R, class... A>
struct Hook<HostName, DonorName, R(A...)> {
  using signature = R(A...);
  static constexpr Selector<HostName, R(A...)> host{};
  static constexpr Selector<DonorName, R(A...)> donor{};

  R original(id receiver, param_t<A>... args) const {
    if (!receiver) return detail::zero<R>();
    const SendKey* key = detail::typedKey<DonorName, R, A...>();
    const Imp* imp = detail::lookUpImp(receiver, key);
    if (imp && imp->hookDonor) {
      detail::reportMissingExchange(receiver, key->sel);
      return detail::zero<R>();
    }
    return detail::invoke<R>(imp ? imp->fn : nullptr, receiver, key->sel, args...);
  }
};

// The normalized function type of a method function, as a send of it would be checked: what a
// declaration and a registered function must agree on.
template <class Signature>
struct NormalizedSignature;
template <class R, class... A>
struct NormalizedSignature<R(A...)> {
  using type = norm_t<R>(norm_t<A>...);
};

template <class F>
struct MethodFunction;
template <class C, class R, class... A>
struct MethodFunction<R (C::*)(A...)> {
  using signature = R(A...);
};
template <class C, class R, class... A>
struct MethodFunction<R (C::*)(A...) const> {
  using signature = R(A...);
};
template <class S, class R, class... A>
struct MethodFunction<R (*)(S, SEL, A...)> {
  using signature = R(A...);
};

template <auto F, class Signature>
inline constexpr bool implementsSignature = std::is_same_v<
    typename NormalizedSignature<typename MethodFunction<decltype(F)>::signature>::type,
    typename NormalizedSignature<Signature>::type>;

}  // namespace rt
