// A strong reference: retains what it holds and releases it when it lets go.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/runtime/Types.h"

namespace rt {

id retainObject(id object);
void releaseObject(id object);
id autoreleaseObject(id object);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) { retainObject(ptr_); }
  Ref(const Ref& other) : ptr_(other.ptr_) { retainObject(ptr_); }
  Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  // Only towards a base: a downcast goes through rt::cast or rt::dynamicCast, which check.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.get())) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
  noexcept : ptr_(other.leak()) {}
  ~Ref() { releaseObject(ptr_); }

  Ref& operator=(Ref other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  // Takes over a reference the caller already owns (from alloc, new, copy or a factory).
  static Ref adopt(T* object) {
    Ref r;
    r.ptr_ = object;
    return r;
  }

  // Hands the reference to the caller, who must release it.
  T* leak() { return std::exchange(ptr_, nullptr); }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  operator T*() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* ptr_ = nullptr;
};

template <class T>
Ref<T> adopt(T* object) {
  return Ref<T>::adopt(object);
}

// Autorelease pools: objects handed out without ownership stay alive until the innermost pool
// of their thread drains. A thread's sends outside any pool land in its base pool, which drains
// when the thread ends.
class AutoreleasePool {
 public:
  AutoreleasePool();
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

 private:
  std::size_t mark_;
};

}  // namespace rt
