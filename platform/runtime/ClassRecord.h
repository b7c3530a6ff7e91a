// What the runtime keeps per class: name, base, class side, own methods, stored fields and the
// per-class send cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/SendKey.h"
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
// Immutable once made, so an exchange can swap pointers to them. `hookDonor` marks the code of a
// hook registered under its donor selector: finding it there means the exchange did not happen.
struct Imp {
  void (*fn)();
  const Signature* signature;
  const Layout* layout;
  bool hookDonor = false;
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

// What a send needs, side by side: a hit compares one key (selector and signature together) and
// calls. The function is copied in when the entry is filled, so any change to a cached method
// flushes the caches that hold it. `key` is stored last with release and read first with acquire;
// the other fields never change once it is set.
struct alignas(32) CacheEntry {
  std::atomic<const SendKey*> key{nullptr};
  void (*fn)() = nullptr;
  const Imp* imp = nullptr;  // for callers that look at more than the function (a hook's original)
};

// A class's send cache is a table of a fixed size, so that a send finds its key's first slot at
// an offset worked out once per key (SendKey::probeOffset), with no mask to read: the receiver's
// class, the table, the slot, then the call. Tables are filled in place under the runtime's lock
// and read without one; a flush gives the class the shared empty table, and retired tables are
// kept, since a reader may still be inside one.
namespace sendcache {
inline constexpr std::size_t capacity = 256;
inline constexpr std::size_t limit = capacity * 3 / 4;  // keys beyond it are sent uncached

inline std::size_t hash(const SendKey* key) {
  return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B1u;
}
inline std::size_t probeOffset(const SendKey* key) {
  return (hash(key) % capacity) * sizeof(CacheEntry);
}
inline const CacheEntry& slotAt(const CacheEntry* table, std::size_t offset) {
  return *reinterpret_cast<const CacheEntry*>(reinterpret_cast<const char*>(table) + offset);
}
}  // namespace sendcache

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
  std::atomic<const CacheEntry*> cache{nullptr};  // see sendcache
  const void* definitionAddress = nullptr;        // code of the library that defined the class

  enum InitState : int { NotInitialized, Initializing, Initialized };
  std::atomic<int> initState{NotInitialized};
  std::thread::id initializingThread;
};

}  // namespace rt
