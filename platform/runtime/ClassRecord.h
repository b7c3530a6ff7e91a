// What the runtime keeps per class: name, base, class side, own methods, stored fields and the
// per-class send cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Selector.h"
#include "platform/runtime/TypeEncoding.h"
#include "platform/runtime/Types.h"

namespace rt {

// A C++ memory layout that objects of a class are made with. A method written against a layout
// may run only on objects whose layout is it or derives from it; the runtime keeps that true
// when methods are added, exchanged or a class is re-based.
struct Layout {
  std::string name;
  const Layout* parent;
  NSObject* (*make)();
};

bool layoutIncludes(const Layout* outer, const Layout* inner);

// An implementation: the function, its signature, and the layout its code assumes of self.
// Immutable once made, so an exchange can swap pointers to them.
struct Imp {
  void (*fn)();
  const Signature* signature;
  const Layout* layout;
};

struct Method {
  SEL name;
  std::atomic<const Imp*> imp;
  Class owner;
};

// A stored field reachable by key-value access. `get`/`set` move the field's normalized value
// (`id` for objects, `long` for integers, ...) through the untyped pointer.
struct Field {
  std::string name;
  const Signature* type;  // the field's encoding, as a getter's signature would carry it
  void (*get)(id self, void* out);
  void (*set)(id self, const void* in);
};

struct CacheEntry {
  std::atomic<SEL> sel{nullptr};
  std::atomic<Method*> method{nullptr};
};

// Open addressing, filled in place under the runtime's lock and read without one. A flush
// publishes a fresh table; retired tables are kept, since a reader may still be inside one.
struct MethodCache {
  std::uint32_t mask;
  std::uint32_t used;
  CacheEntry* entries;
};

inline std::size_t selectorHash(SEL sel) {
  return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(sel) >> 4) * 0x9E3779B1u;
}

struct ClassRecord : NSObject {
  using self_layout = ClassRecord;
  using super_layout = NSObject;

  std::string name;
  std::atomic<Class> superclass{nullptr};
  Class meta = nullptr;          // the class side; null on a class side itself
  Class instanceSide = nullptr;  // on a class side: the class it belongs to
  bool isMeta = false;
  const Layout* layout = nullptr;
  std::vector<Method*> methods;  // own methods, guarded by the runtime's table lock
  std::deque<Field> fields;      // own stored fields; a deque, so found fields stay where they are
  std::atomic<MethodCache*> cache{nullptr};
  const void* definitionAddress = nullptr;  // code of the library that defined the class

  enum InitState : int { NotInitialized, Initializing, Initialized };
  std::atomic<int> initState{NotInitialized};
  std::thread::id initializingThread;
};

}  // namespace rt
