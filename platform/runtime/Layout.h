// The C++ layout behind a class: each layout type names itself and its base with DEFERRO_OBJECT,
// so the runtime knows which layouts include which.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/runtime/ClassRecord.h"

// Inside a struct that derives from `Base` and gives a class its fields.
#define DEFERRO_OBJECT(Type, Base) \
  using self_layout = Type;        \
  using super_layout = Base;       \
  static Class classObject()

namespace rt {

const Layout* internLayout(const char* typeName, const Layout* parent, NSObject* (*make)());

template <class T>
NSObject* makeObject() {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return new T();
  else
    return nullptr;
}

template <class T>
const Layout* layoutFor() {
  static_assert(std::is_base_of_v<NSObject, T>);
  static const Layout* layout = [] {
    const Layout* parent = nullptr;
    if constexpr (!std::is_void_v<typename T::super_layout>) {
      static_assert(std::is_same_v<typename T::self_layout, T>,
                    "a layout type needs DEFERRO_OBJECT(Type, Base)");
      static_assert(std::is_base_of_v<typename T::super_layout, T>);
      parent = layoutFor<typename T::super_layout>();
    }
    return internLayout(typeid(T).name(), parent, &makeObject<T>);
  }();
  return layout;
}

}  // namespace rt
