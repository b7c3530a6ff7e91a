/*
 * Keeps one key per pair of selector and signature in a list that hangs off the selector, read
 * without a lock and extended under one.
 */
#include "platform/runtime/SendKey.h"

#include <mutex>

#include "platform/runtime/ClassRecord.h"

namespace rt {

const SendKey* sendKeyFor(SEL sel, const Signature* signature) {
  if (!sel || !signature) return nullptr;
  auto find = [&]() -> const SendKey* {
    for (const SendKey* key = sel->sendKeys.load(std::memory_order_acquire); key; key = key->next)
      if (key->signature == signature) return key;
    return nullptr;
  };
  if (const SendKey* key = find()) return key;
  static auto* mutex = new std::mutex;
  std::lock_guard lock(*mutex);
  // Another thread may have added the pair between the first search and the lock.
  if (const SendKey* key = find()) return key;
  // Never freed: keys live as long as their selector, which is the process.
  auto* key = new SendKey{sel, signature, sel->sendKeys.load(std::memory_order_relaxed), 0};
  key->probeOffset = sendcache::probeOffset(key);
  // Stored last, with release, so a reader without the lock sees a finished key, probeOffset
  // included.
  sel->sendKeys.store(key, std::memory_order_release);
  return key;
}

}  // namespace rt
