/*
 * Interns signature texts under a lock, so that equal texts give the same pointer.
 */
#include "platform/runtime/TypeEncoding.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace rt {

const Signature* internSignature(std::string_view text) {
  static auto* mutex = new std::mutex;
  static auto* table = new std::unordered_map<std::string_view, std::unique_ptr<Signature>>;
  std::lock_guard lock(*mutex);
  auto it = table->find(text);
  if (it != table->end()) return it->second.get();
  auto sig = std::make_unique<Signature>(Signature{std::string(text)});
  const Signature* result = sig.get();
  // The key views the stored text, because the caller's may be a temporary.
  table->emplace(sig->text, std::move(sig));
  return result;
}

}  // namespace rt
