#include "plugin/core/VTDFClassNameCache.h"

#include <cstdint>
#include <cstring>

VTDFClassNameCache::VTDFClassNameCache() : table_(new Table(64)) {
  tables_.push_back(table_.load());
}

VTDFClassNameCache::~VTDFClassNameCache() {
  for (const Key* key : keys_) delete key;
  for (Table* table : tables_) delete table;
}

// Class names are short: mixing eight bytes a step keeps a lookup within a few nanoseconds.
std::size_t VTDFClassNameCache::hashOf(std::u16string_view name) {
  const char* bytes = reinterpret_cast<const char*>(name.data());
  std::size_t left = name.size() * sizeof(char16_t);
  std::uint64_t hash = left * 0x9E3779B97F4A7C15ull;
  for (; left >= 8; bytes += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  }
  if (left) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, left);
    hash = (hash ^ word) * 0x94D049BB133111EBull;
    hash ^= hash >> 29;
  }
  return hash;
}

bool VTDFClassNameCache::sameText(const Key& key, std::u16string_view name) {
  return key.text.size() == name.size() &&
         std::memcmp(key.text.data(), name.data(), name.size() * sizeof(char16_t)) == 0;
}

Class VTDFClassNameCache::find(std::u16string_view name) const {
  const Table* table = table_.load(std::memory_order_acquire);
  std::size_t hash = hashOf(name);
  for (std::size_t i = hash & table->mask;; i = (i + 1) & table->mask) {
    const Key* key = table->entries[i].key.load(std::memory_order_acquire);
    if (!key) return nullptr;
    if (key->hash == hash && sameText(*key, name))
      return table->entries[i].cls.load(std::memory_order_relaxed);
  }
}

void VTDFClassNameCache::place(Table& table, const Key* key, Class cls) {
  std::size_t i = key->hash & table.mask;
  while (table.entries[i].key.load(std::memory_order_relaxed)) i = (i + 1) & table.mask;
  table.entries[i].cls.store(cls, std::memory_order_relaxed);
  table.entries[i].key.store(key, std::memory_order_release);
}

void VTDFClassNameCache::insert(std::u16string_view name, Class cls) {
  if (find(name)) return;
  Table* table = table_.load(std::memory_order_relaxed);
  if ((count_ + 1) * 2 > table->entries.size()) {
    auto* grown = new Table(table->entries.size() * 2);
    for (const Key* key : keys_)
      place(*grown, key, find(key->text));
    tables_.push_back(grown);
    table_.store(grown, std::memory_order_release);
    table = grown;
  }
  const Key* key = new Key{std::u16string(name), hashOf(name)};
  keys_.push_back(key);
  place(*table, key, cls);
  ++count_;
}
