// The class-name cache behind VTDFClassFromString: found classes by the name they were asked
// under. Reads take no lock, since every delivery attempt and every message-list redraw asks;
// writes must be serialized by the caller (the plug-in's thread lock).
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Types.h"

class VTDFClassNameCache {
 public:
  VTDFClassNameCache();
  VTDFClassNameCache(const VTDFClassNameCache&) = delete;
  VTDFClassNameCache& operator=(const VTDFClassNameCache&) = delete;
  ~VTDFClassNameCache();

  // Null when the name was never stored. Safe on any thread, at any time.
  Class find(std::u16string_view name) const;

  // Stores `cls` under `name` unless the name is there already. Callers serialize.
  void insert(std::u16string_view name, Class cls);

 private:
  struct Key {
    std::u16string text;
    std::size_t hash;
  };
  struct Entry {
    std::atomic<const Key*> key{nullptr};
    std::atomic<Class> cls{nullptr};
  };
  struct Table {
    std::size_t mask;
    std::vector<Entry> entries;
    explicit Table(std::size_t capacity) : mask(capacity - 1), entries(capacity) {}
  };

  static std::size_t hashOf(std::u16string_view name);
  static bool sameText(const Key& key, std::u16string_view name);
  static void place(Table& table, const Key* key, Class cls);

  std::atomic<Table*> table_;
  std::size_t count_ = 0;
  // Keys and outgrown tables stay until the cache goes: a reader may still be looking at them.
  std::vector<const Key*> keys_;
  std::vector<Table*> tables_;
};
