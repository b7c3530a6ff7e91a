// The class-name cache behind VTDFClassFromString: found classes by the name they were asked
// under. Reads take no lock, since every delivery attempt and every message-list redraw asks;
// writes must be serialized by the caller (the plug-in's thread lock).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  [[gnu::always_inline]] Class find(std::u16string_view name) const {
    const Table* table = table_.load(std::memory_order_acquire);
    std::size_t hash = hashOf(name);
    for (std::size_t i = hash & table->mask;; i = (i + 1) & table->mask) {
      const Entry& entry = table->entries[i];
      const Key* key = entry.key.load(std::memory_order_acquire);
      if (!key) return nullptr;
      if (key->hash == hash && sameText(*key, name)) return key->cls;
    }
  }

  // Stores `cls` under `name` unless the name is there already. Callers serialize.
  void insert(std::u16string_view name, Class cls);

 private:
  // One allocation per name: hash, class and text together, so a hit reads one record.
  struct Key {
    std::size_t hash;
    Class cls;
    std::size_t length;
    char16_t text[1];
  };
  struct Entry {
    std::atomic<const Key*> key;
  };
  struct Table {
    std::size_t mask;
    Entry entries[1];
  };

  static Table* newTable(std::size_t capacity);
  static const Key* newKey(std::u16string_view name, Class cls);
  static void place(Table& table, const Key* key);

  // Class names are short and differ in length or at their ends: the hash mixes the length and
  // the first and last eight bytes, two independent multiplies. Equal hashes are told apart by
  // the full comparison.
  static std::uint64_t load8(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
  }

  // The first `size` bytes (at most eight) of `bytes`, zero-padded.
  static std::uint64_t loadShort(const char* bytes, std::size_t size) {
    if (size >= 8) return load8(bytes);
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return word;
  }

  static std::size_t hashOf(std::u16string_view name) {
    const char* bytes = reinterpret_cast<const char*>(name.data());
    std::size_t size = name.size() * sizeof(char16_t);
    std::uint64_t head = loadShort(bytes, size);
    std::uint64_t tail = size > 8 ? load8(bytes + size - 8) : 0;
    std::uint64_t hash = (head * 0xBF58476D1CE4E5B9ull) ^ (tail * 0x94D049BB133111EBull) ^ size;
    return hash ^ (hash >> 29);
  }

  static bool sameText(const Key& key, std::u16string_view name) {
    if (key.length != name.size()) return false;
    const char* a = reinterpret_cast<const char*>(key.text);
    const char* b = reinterpret_cast<const char*>(name.data());
    std::size_t size = name.size() * sizeof(char16_t);
    if (size <= 8) return loadShort(a, size) == loadShort(b, size);
    // Eight bytes at a time; the last step overlaps the one before it.
    for (std::size_t at = 0; at + 8 < size; at += 8)
      if (load8(a + at) != load8(b + at)) return false;
    return load8(a + size - 8) == load8(b + size - 8);
  }

  std::atomic<Table*> table_;
  // Keys and outgrown tables stay until the cache goes: a reader may still be looking at them.
  std::vector<const Key*> keys_;
  std::vector<Table*> tables_;
};
