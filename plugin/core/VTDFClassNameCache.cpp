/*
 * A hash table with linear probing that readers search without a lock while serialized writers add
 * to it. Entries go from null to a key and never change again, and a full-enough table is
 * replaced, not resized in place.
 */
#include "plugin/core/VTDFClassNameCache.h"

#include <new>

VTDFClassNameCache::VTDFClassNameCache() : table_(newTable(64)) {
  tables_.push_back(table_.load());
}

VTDFClassNameCache::~VTDFClassNameCache() {
  for (const Key* key : keys_) ::operator delete(const_cast<Key*>(key));
  for (Table* table : tables_) ::operator delete(table);
}

VTDFClassNameCache::Table* VTDFClassNameCache::newTable(std::size_t capacity) {
  void* memory = ::operator new(sizeof(Table) + (capacity - 1) * sizeof(Entry));
  auto* table = static_cast<Table*>(memory);
  // The mask works as a modulo only for a power of two: 64 entries give 63.
  table->mask = capacity - 1;
  for (std::size_t i = 0; i < capacity; ++i) new (&table->entries[i]) Entry{nullptr};
  return table;
}

const VTDFClassNameCache::Key* VTDFClassNameCache::newKey(std::u16string_view name, Class cls) {
  void* memory = ::operator new(sizeof(Key) + name.size() * sizeof(char16_t));
  auto* key = static_cast<Key*>(memory);
  key->hash = hashOf(name);
  key->cls = cls;
  key->length = name.size();
  std::memcpy(key->text, name.data(), name.size() * sizeof(char16_t));
  return key;
}

// Probing ends only at an empty entry, which insert guarantees by keeping tables at most half
// full.
void VTDFClassNameCache::place(Table& table, const Key* key) {
  std::size_t i = key->hash & table.mask;
  while (table.entries[i].key.load(std::memory_order_relaxed)) i = (i + 1) & table.mask;
  table.entries[i].key.store(key, std::memory_order_release);
}

void VTDFClassNameCache::insert(std::u16string_view name, Class cls) {
  if (find(name)) return;
  Table* table = table_.load(std::memory_order_relaxed);
  // With 64 entries, the 33rd name makes 66 > 64 and the table doubles to 128.
  if ((keys_.size() + 1) * 2 > table->mask + 1) {
    Table* grown = newTable((table->mask + 1) * 2);
    for (const Key* key : keys_) place(*grown, key);
    tables_.push_back(grown);
    // Published after the old keys are placed, so readers never lose a stored name.
    table_.store(grown, std::memory_order_release);
    table = grown;
  }
  const Key* key = newKey(name, cls);
  keys_.push_back(key);
  place(*table, key);
}
