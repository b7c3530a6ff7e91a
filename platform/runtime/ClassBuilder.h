// Defining classes. A class with fields of its own is a C++ struct naming itself with
// DEFERRO_OBJECT and defined in its source file with DEFERRO_IMPLEMENT; a class without fields
// (a donor of methods, a class that only overrides) is defined with DEFERRO_CLASS:
//
//   DEFERRO_IMPLEMENT(NSMenuItem, NSObject) {
//     c.method<&NSMenuItem::title>("title");
//     c.method<&NSMenuItem::setTitle>("setTitle:");
//     c.classMethod<&NSMenuItem::separatorItem>("separatorItem");
//     c.field<&NSMenuItem::title_>("_title");
//   }
//
// Methods are member functions (self is the object) or free functions taking (self, _cmd, ...)
// where self is `id`, a layout pointer, or `Class` for class methods.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/runtime/Layout.h"
#include "platform/runtime/Messaging.h"
#include "platform/runtime/StaticClass.h"

namespace rt {

namespace detail {

template <class A>
A argument(norm_t<A> value) {
  return denormalize<A>(value);
}

template <class R>
norm_t<R> result(R&& value) {
  return normalize(std::forward<R>(value));
}

template <auto F, class C, class R, class... A>
struct MemberThunk {
  static norm_t<R> call(id self, SEL, norm_t<A>... args) {
    if constexpr (std::is_void_v<R>)
      (static_cast<C*>(self)->*F)(argument<A>(args)...);
    else
      return result<R>((static_cast<C*>(self)->*F)(argument<A>(args)...));
  }
};

template <auto F, class S, class R, class... A>
struct FreeThunk {
  static norm_t<R> call(id self, SEL cmd, norm_t<A>... args) {
    S typedSelf;
    if constexpr (std::is_same_v<S, Class>)
      typedSelf = static_cast<Class>(self);
    else
      typedSelf = static_cast<S>(self);
    if constexpr (std::is_void_v<R>)
      F(typedSelf, cmd, argument<A>(args)...);
    else
      return result<R>(F(typedSelf, cmd, argument<A>(args)...));
  }
};

template <class S>
const Layout* layoutOfSelf() {
  if constexpr (std::is_same_v<S, Class> || std::is_same_v<S, id>)
    return layoutFor<NSObject>();
  else
    return layoutFor<std::remove_pointer_t<S>>();
}

template <auto F, bool HookDonor, class C, class R, class... A>
const Imp* makeImp(R (C::*)(A...)) {
  static const Imp imp{reinterpret_cast<void (*)()>(&MemberThunk<F, C, R, A...>::call),
                       signatureOf<norm_t<R>, norm_t<A>...>(), layoutFor<C>(), HookDonor};
  return &imp;
}

template <auto F, bool HookDonor, class C, class R, class... A>
const Imp* makeImp(R (C::*)(A...) const) {
  static const Imp imp{reinterpret_cast<void (*)()>(&MemberThunk<F, C, R, A...>::call),
                       signatureOf<norm_t<R>, norm_t<A>...>(), layoutFor<C>(), HookDonor};
  return &imp;
}

template <auto F, bool HookDonor, class S, class R, class... A>
const Imp* makeImp(R (*)(S, SEL, A...)) {
  static const Imp imp{reinterpret_cast<void (*)()>(&FreeThunk<F, S, R, A...>::call),
                       signatureOf<norm_t<R>, norm_t<A>...>(), layoutOfSelf<S>(), HookDonor};
  return &imp;
}

template <auto M, class C, class V>
Field makeField(std::string_view name, V C::*) {
  using N = norm_t<V>;
  return Field{
      std::string(name), signatureOf<N>(),
      [](id self, void* out) { *static_cast<N*>(out) = normalize(static_cast<C*>(self)->*M); },
      [](id self, const void* in) {
        static_cast<C*>(self)->*M = denormalize<V>(*static_cast<const N*>(in));
      }};
}

}  // namespace detail

// The implementation record of a method function, for adding it to a class at run time.
template <auto F>
const Imp* implementation() {
  return detail::makeImp<F, false>(F);
}

// The same function as the code of a hook, registered under its donor selector.
template <auto F>
const Imp* hookImplementation() {
  return detail::makeImp<F, true>(F);
}

// Registration through declarations, shared by class definitions and categories. `Builder`
// provides `cls()`, and may provide `admits(bool classSide, SEL)` to leave some methods out.
template <class Builder>
class MethodRegistrar {
 public:
  template <auto F, SelectorLiteral Name, class Signature>
  Builder& method(Selector<Name, Signature>) {
    static_assert(implementsSignature<F, Signature>,
                  "the function's signature differs from the selector's declaration");
    return add(false, Selector<Name, Signature>::sel(), implementation<F>());
  }

  template <auto F, SelectorLiteral Name, class Signature>
  Builder& classMethod(Selector<Name, Signature>) {
    static_assert(implementsSignature<F, Signature>,
                  "the function's signature differs from the selector's declaration");
    return add(true, Selector<Name, Signature>::sel(), implementation<F>());
  }

  // The code of a hook, under the hook's donor selector (an instance method of the host class).
  template <auto F, SelectorLiteral Host, SelectorLiteral Donor, class Signature>
  Builder& hook(Hook<Host, Donor, Signature> h) {
    static_assert(implementsSignature<F, Signature>,
                  "the function's signature differs from the hook's declaration");
    return add(false, h.donor.sel(), hookImplementation<F>());
  }

  // The code of a hook of a class method.
  template <auto F, SelectorLiteral Host, SelectorLiteral Donor, class Signature>
  Builder& classHook(Hook<Host, Donor, Signature> h) {
    static_assert(implementsSignature<F, Signature>,
                  "the function's signature differs from the hook's declaration");
    return add(true, h.donor.sel(), hookImplementation<F>());
  }

  // A selector whose name is made at run time.
  template <auto F>
  Builder& method(std::string_view name) {
    return add(false, selRegisterName(name), implementation<F>());
  }

  template <auto F>
  Builder& classMethod(std::string_view name) {
    return add(true, selRegisterName(name), implementation<F>());
  }

 private:
  Builder& add(bool classSide, SEL sel, const Imp* imp) {
    auto& self = static_cast<Builder&>(*this);
    if constexpr (requires { self.admits(classSide, sel); })
      if (!self.admits(classSide, sel)) return self;
    if (Class cls = self.cls()) addMethod(classSide ? cls->meta : cls, sel, imp);
    return self;
  }
};

template <class T>
class ClassBuilder : public MethodRegistrar<ClassBuilder<T>> {
 public:
  // `definedBy` is any function of the library that defines the class (see imagePathOf).
  ClassBuilder(std::string_view name, Class base, const void* definedBy = nullptr)
      : cls_(registerClass(name, base, layoutFor<T>())) {
    if (cls_) cls_->definitionAddress = definedBy;
  }

  static Class realize(std::string_view name, Class base, void (*define)(ClassBuilder&)) {
    ClassBuilder builder(name, base);
    if (builder.cls_) {
      builder.cls_->definitionAddress = reinterpret_cast<const void*>(define);
      define(builder);
    }
    return builder.cls_;
  }

  template <auto M>
  ClassBuilder& field(std::string_view name) {
    if (cls_) addField(cls_, detail::makeField<M>(name, M));
    return *this;
  }

  Class cls() const { return cls_; }

 private:
  Class cls_;
};

}  // namespace rt

// Defines the class of the C++ layout `Type`, based on the class of `Base`; the body that follows
// adds its methods and fields through the builder `c`.
#define DEFERRO_IMPLEMENT(Type, Base)                                                         \
  static void deferroDefine_##Type(::rt::ClassBuilder<Type>& c);                              \
  Class Type::classObject() {                                                                 \
    static const Class cls =                                                                  \
        ::rt::ClassBuilder<Type>::realize(#Type, Base::classObject(), &deferroDefine_##Type); \
    return cls;                                                                               \
  }                                                                                           \
  static const ::rt::StaticClassRegistration deferroRegistration_##Type(#Type,                \
                                                                        &Type::classObject);  \
  static void deferroDefine_##Type([[maybe_unused]] ::rt::ClassBuilder<Type>& c)

// Defines a class named `Name` without fields of its own, on the layout of the C++ type `Base`.
#define DEFERRO_CLASS(Name, Base)                                                                \
  static void deferroDefine_##Name(::rt::ClassBuilder<Base>& c);                                 \
  static Class deferroRealize_##Name() {                                                         \
    static const Class cls =                                                                     \
        ::rt::ClassBuilder<Base>::realize(#Name, Base::classObject(), &deferroDefine_##Name);    \
    return cls;                                                                                  \
  }                                                                                              \
  static const ::rt::StaticClassRegistration deferroRegistration_##Name(#Name,                   \
                                                                        &deferroRealize_##Name); \
  static void deferroDefine_##Name([[maybe_unused]] ::rt::ClassBuilder<Base>& c)

namespace rt {

// Adds methods to a class that exists already (a category): what it defines itself stays, as
// with addMethod.
class CategoryBuilder : public MethodRegistrar<CategoryBuilder> {
 public:
  explicit CategoryBuilder(Class cls) : cls_(cls) {}
  Class cls() const { return cls_; }

 private:
  Class cls_;
};

struct CategoryRegistration {
  CategoryRegistration(Class (*cls)(), void (*define)(CategoryBuilder&)) {
    CategoryBuilder builder(cls());
    define(builder);
  }
};

}  // namespace rt

// Adds the methods of the body that follows to the class of the C++ layout `Type` when the
// library that holds it is loaded, as a category named `Category`.
#define DEFERRO_CATEGORY(Type, Category)                                                   \
  static void deferroCategory_##Type##_##Category(::rt::CategoryBuilder& c);               \
  static const ::rt::CategoryRegistration deferroCategoryRegistration_##Type##_##Category( \
      &Type::classObject, &deferroCategory_##Type##_##Category);                           \
  static void deferroCategory_##Type##_##Category([[maybe_unused]] ::rt::CategoryBuilder& c)
