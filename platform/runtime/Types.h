// The object model's basic vocabulary: objects, classes, selectors and the platform's scalar names.
#pragma once

#include <atomic>
#include <cstddef>

namespace rt {
struct ClassRecord;
struct SelectorRecord;
struct Layout;
}  // namespace rt

using Class = rt::ClassRecord*;
using SEL = const rt::SelectorRecord*;
using BOOL = bool;
using NSInteger = long;
using NSUInteger = unsigned long;
inline constexpr BOOL YES = true;
inline constexpr BOOL NO = false;
inline constexpr std::nullptr_t nil = nullptr;

// The root of every object's memory. Objects are made only through a class (`alloc`), which sets
// `isa`; they die through `dealloc`, sent when the last reference goes.
struct NSObject {
  NSObject() = default;
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;
  virtual ~NSObject() = default;

  using super_layout = void;
  static Class classObject();

  Class isa = nullptr;
  std::atomic<long> retainCount{1};
};

using id = NSObject*;
