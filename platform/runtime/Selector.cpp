#include "platform/runtime/Selector.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace rt {
namespace {

struct SelectorTable {
  std::mutex mutex;
  std::unordered_map<std::string_view, std::unique_ptr<SelectorRecord>> byName;
};

// Never destroyed: selectors stay valid while static destructors of other libraries still send.
SelectorTable& table() {
  static auto* t = new SelectorTable;
  return *t;
}

}  // namespace

SEL selRegisterName(std::string_view name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.byName.find(name);
  if (it != t.byName.end()) return it->second.get();
  auto record = std::make_unique<SelectorRecord>();
  record->name = std::string(name);
  SEL sel = record.get();
  // The map's key views the record's own string, not the caller's; moving the owning pointer
  // leaves that text where it is.
  t.byName.emplace(record->name, std::move(record));
  return sel;
}

const char* selGetName(SEL sel) {
  return sel ? sel->name.c_str() : "(null)";
}

}  // namespace rt
