/*
 * Keeps, for the whole process, who observes which key path of which object, and tells the
 * observers when a change is announced. willChange opens a change and saves the old values asked
 * for; the matching didChange closes it, gathers notices under the lock and passes them to notify
 * after letting go. The mutex is not recursive, so key-value reads, observer calls and releases of
 * old values, which may run code that comes back here, happen outside it. Objects and observers
 * are plain ids without a retain; a dealloc hook removes them through forget.
 */
#include "platform/foundation/KeyValueObservations.h"

#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNull.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"

namespace {

id valueAt(id object, const std::string& keyPath) {
  return kvc::valueForKeyPath(object, NSString::make(keyPath));
}

// Stands in for nil, so that an old value of nil differs from a null Ref, which means that no old
// value was saved.
id orNull(id value) {
  return value ? value : NSNull::null();
}

// The initializer runs for its effect: it registers the hook during static initialization.
const bool forgetsDeallocatedObjects = [] {
  rt::addDeallocHook([](id object) { KeyValueObservations::shared().forget(object); });
  return true;
}();

}  // namespace

KeyValueObservations& KeyValueObservations::shared() {
  // Never destroyed: objects may still be deallocated while the process ends.
  static auto* table = new KeyValueObservations;
  return *table;
}

// A change of "a" is heard by the paths "a" and "a.b" but not by "ab", since a dot must follow the
// prefix. A change of "a.b" is not heard by the path "a".
bool KeyValueObservations::hears(const Observation& observation, std::string_view key) {
  std::string_view path = observation.keyPath;
  return path == key ||
         (path.size() > key.size() && path.starts_with(key) && path[key.size()] == '.');
}

void KeyValueObservations::add(id object, id observer, std::string keyPath,
                               NSKeyValueObservingOptions options, void* context) {
  if (!object || !observer) return;
  std::uint64_t serial;
  {
    std::lock_guard lock(mutex_);
    auto [entry, added] = table_.try_emplace(object);
    // The counter follows the number of entries in table_, so that willChange, didChange and
    // forget can return without the lock while nothing is observed.
    if (added) observedObjects_.fetch_add(1, std::memory_order_release);
    serial = nextSerial_++;
    ++observers_[observer];
    entry->second.observations.push_back({serial, observer, keyPath, options, context, {}});
  }
  // The notice carries a null old value, so the change has no old entry even when one was asked
  // for.
  if (options & NSKeyValueObservingOptionInitial)
    notify(object, {{serial, observer, std::move(keyPath), options, context, nullptr}});
}

bool KeyValueObservations::remove(id object, id observer, std::string_view keyPath,
                                  std::optional<void*> context) {
  // Old values that the observation still holds are released after the lock is let go, since
  // a release may deallocate and so come back here.
  std::vector<Observation> dropped;
  std::lock_guard lock(mutex_);
  auto entry = table_.find(object);
  if (entry == table_.end()) return false;
  auto& observations = entry->second.observations;
  // Goes from the back to find the latest match. A missing `context` accepts any, while a given
  // null pointer matches only a null context.
  for (auto it = observations.rbegin(); it != observations.rend(); ++it) {
    if (it->observer != observer || it->keyPath != keyPath) continue;
    if (context && it->context != *context) continue;
    dropped.push_back(std::move(*it));
    // The base() of a reverse iterator points one past its element; stepping on first gives the
    // forward iterator to the element itself.
    observations.erase(std::next(it).base());
    dropObserver(observer);
    if (observations.empty()) {
      table_.erase(entry);
      observedObjects_.fetch_sub(1, std::memory_order_release);
    }
    return true;
  }
  return false;
}

void KeyValueObservations::willChange(id object, std::string_view key) {
  if (observedObjects_.load(std::memory_order_acquire) == 0) return;
  std::vector<std::pair<std::uint64_t, std::string>> wantOld;
  {
    std::lock_guard lock(mutex_);
    auto entry = table_.find(object);
    if (entry == table_.end()) return;
    // Only the outermost willChange of a key saves old values; a nested one just deepens the
    // count.
    if (++entry->second.openChanges[std::string(key)] != 1) return;
    for (const Observation& o : entry->second.observations)
      if (hears(o, key) && (o.options & NSKeyValueObservingOptionOld))
        wantOld.emplace_back(o.serial, o.keyPath);
  }
  for (const auto& [serial, keyPath] : wantOld) {
    // The value is read without the lock, so the observation may be gone by now and is looked up
    // again by serial. Declared before the lock, an unclaimed value is released after it.
    rt::Ref<NSObject> old = orNull(valueAt(object, keyPath));
    std::lock_guard lock(mutex_);
    auto entry = table_.find(object);
    if (entry == table_.end()) return;
    for (Observation& o : entry->second.observations)
      if (o.serial == serial) o.oldValues.push_back(std::move(old));
  }
}

void KeyValueObservations::didChange(id object, std::string_view key) {
  if (observedObjects_.load(std::memory_order_acquire) == 0) return;
  std::vector<Notice> notices;
  {
    std::lock_guard lock(mutex_);
    auto entry = table_.find(object);
    if (entry == table_.end()) return;
    auto& open = entry->second.openChanges;
    auto depth = open.find(std::string(key));
    // After two willChange calls the depth is 2: the first didChange leaves 1 and returns, the
    // second reaches 0 and notifies. A didChange with no willChange finds no depth and still
    // notifies, without an old value.
    if (depth != open.end() && --depth->second > 0) return;
    if (depth != open.end()) open.erase(depth);
    for (Observation& o : entry->second.observations) {
      if (!hears(o, key)) continue;
      rt::Ref<NSObject> old;
      // Old values form a stack, because different keys can open changes on one path: "a.b" hears
      // both "a" and "a.b". The last one saved is the first one taken.
      if (!o.oldValues.empty()) {
        old = std::move(o.oldValues.back());
        o.oldValues.pop_back();
      }
      notices.push_back({o.serial, o.observer, o.keyPath, o.options, o.context, std::move(old)});
    }
  }
  notify(object, notices);
}

// Serials are not reused, so an observation removed and added again does not pass for the one a
// pending notice was made for.
bool KeyValueObservations::stillObserving(id object, std::uint64_t serial) {
  std::lock_guard lock(mutex_);
  auto entry = table_.find(object);
  if (entry == table_.end()) return false;
  for (const Observation& o : entry->second.observations)
    if (o.serial == serial) return true;
  return false;
}

void KeyValueObservations::notify(id object, const std::vector<Notice>& notices) {
  for (const Notice& notice : notices) {
    // The new value is read as each notice is delivered, so a change made by an earlier observer
    // shows in the later ones.
    auto change = NSMutableDictionary::make(
        {{NSKeyValueChangeKindKey, NSNumber::make(NSKeyValueChangeSetting)}});
    if (notice.options & NSKeyValueObservingOptionNew)
      change->setObjectForKey(orNull(valueAt(object, notice.keyPath)), NSKeyValueChangeNewKey);
    if ((notice.options & NSKeyValueObservingOptionOld) && notice.oldValue)
      change->setObjectForKey(notice.oldValue, NSKeyValueChangeOldKey);
    // An observer that stopped observing while earlier observers were told hears nothing.
    if (!stillObserving(object, notice.serial)) continue;
    sel::observeValueForKeyPath_ofObject_change_context(notice.observer,
                                                        NSString::make(notice.keyPath).get(),
                                                        object, change.get(), notice.context);
  }
}

// Erasing at zero makes presence in observers_ mean that the object still observes something,
// which forget relies on.
void KeyValueObservations::dropObserver(id observer) {
  auto count = observers_.find(observer);
  if (count != observers_.end() && --count->second == 0) observers_.erase(count);
}

void KeyValueObservations::forget(id object) {
  if (observedObjects_.load(std::memory_order_acquire) == 0) return;
  // Released after the lock is let go, as in remove.
  std::vector<Observation> dropped;
  std::lock_guard lock(mutex_);
  auto own = table_.find(object);
  if (own != table_.end()) {
    for (Observation& o : own->second.observations) {
      dropObserver(o.observer);
      dropped.push_back(std::move(o));
    }
    table_.erase(own);
    observedObjects_.fetch_sub(1, std::memory_order_release);
  }
  // An object that observed nothing, or only itself, has no count left here, which spares the scan
  // of the whole table.
  if (!observers_.erase(object)) return;
  for (auto entry = table_.begin(); entry != table_.end();) {
    auto& observations = entry->second.observations;
    for (auto it = observations.begin(); it != observations.end();) {
      if (it->observer != object) {
        ++it;
        continue;
      }
      // No dropObserver here: the observer's whole count was erased above.
      dropped.push_back(std::move(*it));
      it = observations.erase(it);
    }
    if (observations.empty()) {
      entry = table_.erase(entry);
      observedObjects_.fetch_sub(1, std::memory_order_release);
    } else {
      ++entry;
    }
  }
}
