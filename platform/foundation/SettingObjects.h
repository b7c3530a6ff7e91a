// One object per value of a process setting, for the objects that hot paths ask for by the
// setting (the current locale, the default zone): making one costs far more than handing it
// out. The objects are never freed (a process sets few values), so they need no retain and no
// autorelease, and the settings' change count saves reading the setting while nothing changed:
// asking again then costs a thread-local read and no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/ProcessSettings.h"

// The object for the setting's value now. `read()` gives the value, `keyOf(value)` what tells
// values apart, and `make(value)` a new object that the caller gives up (it is kept for good).
// Each call site is its own instance, with its own objects.
template <typename Key, typename Read, typename KeyOf, typename Make>
auto settingObject(Read read, KeyOf keyOf, Make make) -> decltype(make(read())) {
  using Object = decltype(make(read()));
  const std::uint64_t changes = ProcessSettings::changeCount();
  thread_local Object seen = nullptr;
  thread_local std::uint64_t seenChanges = 0;
  if (seen && seenChanges == changes) return seen;
  static std::mutex mutex;
  // Never destroyed, so that the objects stay reachable (and usable by a thread still running)
  // while the process exits.
  static auto& byKey = *new std::map<Key, Object, std::less<>>;
  static Object cached = nullptr;
  static std::uint64_t cachedChanges = 0;
  {
    std::lock_guard lock(mutex);
    if (!cached || cachedChanges != changes) {
      auto value = read();
      Object& kept = byKey[keyOf(value)];
      if (!kept) kept = make(std::move(value));
      cached = kept;
      cachedChanges = changes;
    }
    seen = cached;
  }
  seenChanges = changes;
  return seen;
}
