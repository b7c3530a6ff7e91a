#include "plugin/core/VTDFClassNameCache.h"

#include <functional>

VTDFClassNameCache::VTDFClassNameCache() : table_(new Table(64)) {
  tables_.push_back(table_.load());
}

VTDFClassNameCache::~VTDFClassNameCache() {
  for (const Key* key : keys_) delete key;
  for (Table* table : tables_) delete table;
}

std::size_t VTDFClassNameCache::hashOf(std::u16string_view name) {
  return std::hash<std::u16string_view>{}(name);
}

Class VTDFClassNameCache::find(std::u16string_view name) const {
  const Table* table = table_.load(std::memory_order_acquire);
  std::size_t hash = hashOf(name);
  for (std::size_t i = hash & table->mask;; i = (i + 1) & table->mask) {
    const Key* key = table->entries[i].key.load(std::memory_order_acquire);
    if (!key) return nullptr;
    if (key->hash == hash && key->text == name)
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
