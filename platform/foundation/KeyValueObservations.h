// The process-wide table of key-value observations, kept beside the objects rather than in
// them, so that observing costs nothing to objects nobody observes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/runtime/Ref.h"

class KeyValueObservations {
 public:
  static KeyValueObservations& shared();

  void add(id object, id observer, std::string keyPath, NSKeyValueObservingOptions options,
           void* context);
  // Ends the latest matching observation (any context when none is given); false when none.
  bool remove(id object, id observer, std::string_view keyPath, std::optional<void*> context);
  void willChange(id object, std::string_view key);
  void didChange(id object, std::string_view key);
  // Drops every observation of the object and every observation it made.
  void forget(id object);

 private:
  struct Observation {
    std::uint64_t serial;
    id observer;
    std::string keyPath;
    NSKeyValueObservingOptions options;
    void* context;
    std::vector<rt::Ref<NSObject>> oldValues;  // one per announced change still open
  };
  struct Observed {
    std::vector<Observation> observations;
    std::unordered_map<std::string, int> openChanges;  // key -> nesting depth
  };
  struct Notice {
    std::uint64_t serial;
    id observer;
    std::string keyPath;
    NSKeyValueObservingOptions options;
    void* context;
    rt::Ref<NSObject> oldValue;
  };

  static bool hears(const Observation& observation, std::string_view key);
  void notify(id object, const std::vector<Notice>& notices);
  bool stillObserving(id object, std::uint64_t serial);
  void dropObserver(id observer);  // with the lock held

  std::mutex mutex_;
  std::unordered_map<id, Observed> table_;
  std::unordered_map<id, std::size_t> observers_;  // observer -> observations it has
  std::atomic<std::size_t> observedObjects_{0};
  std::uint64_t nextSerial_ = 1;
};
