// The root class's selectors, which every object and class answers, and the helpers built on
// them: making an object, asking whether an object answers a selector.
#pragma once

#include <utility>

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"alloc", id()> alloc;
inline constexpr rt::Selector<"new", id()> new_;
inline constexpr rt::Selector<"init", id()> init;
inline constexpr rt::Selector<"initialize", void()> initialize;
inline constexpr rt::Selector<"self", id()> self;
inline constexpr rt::Selector<"retain", id()> retain;
inline constexpr rt::Selector<"release", void()> release;
inline constexpr rt::Selector<"autorelease", id()> autorelease;
inline constexpr rt::Selector<"retainCount", NSUInteger()> retainCount;
inline constexpr rt::Selector<"dealloc", void()> dealloc;
inline constexpr rt::Selector<"class", Class()> class_;
inline constexpr rt::Selector<"superclass", Class()> superclass;
inline constexpr rt::Selector<"isKindOfClass:", BOOL(Class)> isKindOfClass;
inline constexpr rt::Selector<"isMemberOfClass:", BOOL(Class)> isMemberOfClass;
inline constexpr rt::Selector<"respondsToSelector:", BOOL(SEL)> respondsToSelector;
inline constexpr rt::Selector<"instancesRespondToSelector:", BOOL(SEL)> instancesRespondToSelector;
inline constexpr rt::Selector<"isSubclassOfClass:", BOOL(Class)> isSubclassOfClass;
inline constexpr rt::Selector<"isEqual:", BOOL(id)> isEqual;
inline constexpr rt::Selector<"hash", NSUInteger()> hash;
}  // namespace sel

namespace rt {

template <SelectorLiteral Name, class R, class... A>
bool Selector<Name, R(A...)>::isAnsweredBy(id receiver) const {
  return receiver && sel::respondsToSelector(receiver, sel());
}

// A new object of `cls`, allocated and initialised with `initializer` and the arguments, owned by
// the result; null (and no object) when the initialiser refuses. The result is checked to have
// the layout T.
template <class T = NSObject, SelectorLiteral Name, class Signature, class... Args>
Ref<T> make(Class cls, Selector<Name, Signature> initializer, Args&&... args) {
  return Ref<T>::adopt(cast<T>(initializer(sel::alloc(cls), std::forward<Args>(args)...)));
}

template <class T, SelectorLiteral Name, class Signature, class... Args>
Ref<T> make(Selector<Name, Signature> initializer, Args&&... args) {
  return make<T>(T::classObject(), initializer, std::forward<Args>(args)...);
}

// The same with the root's plain `init`.
template <class T>
Ref<T> make(Class cls = T::classObject()) {
  return make<T>(cls, sel::init);
}

}  // namespace rt
