/*
 * Keeps observers in registration order and sends each posted notification to those whose name and
 * object filters match. A post collects its matches under the lock and sends after letting go of
 * it, so observers may register, remove or post in turn. Entries hold plain pointers to observers
 * and objects, so a deallocation hook drops those that mention an object as it goes.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSNotification.h"
#include "platform/runtime/NSObject.h"

namespace {

// Null until defaultCenter is first called; before that the hook has no entries to clear.
NSNotificationCenter* sharedCenter = nullptr;

void forgetObject(id object) {
  if (sharedCenter && object != sharedCenter) sharedCenter->forget(object);
}

// The constant exists for its initializer, which adds the hook during static initialization.
const bool deallocHookAdded = (rt::addDeallocHook(&forgetObject), true);

NSNotificationCenter* defaultCenterOf(Class, SEL) {
  return NSNotificationCenter::defaultCenter();
}

// A nil wanted name matches everything, while a real one never matches a nil name.
bool sameName(id wanted, id name) {
  return !wanted || (name && sel::isEqual(wanted, name));
}

}  // namespace

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
  // Never released: notifications may be posted until the process ends.
  static NSNotificationCenter* center = [] {
    sharedCenter = rt::make<NSNotificationCenter>().leak();
    return sharedCenter;
  }();
  return center;
}

void NSNotificationCenter::addObserver(id observer, SEL selector, id name, id object) {
  if (!observer || !selector) return;
  std::lock_guard lock(mutex_);
  // The name is copied so that later edits to a mutable string cannot alter the filter.
  entries_.push_back({observer, selector, rt::adopt(sel::copy(name)), object, nextSerial_++});
}

void NSNotificationCenter::removeObserver(id observer) {
  removeObserverNameObject(observer, nil, nil);
}

// Nil arguments widen the removal. An entry registered with a nil name stays when a particular
// name is given.
void NSNotificationCenter::removeObserverNameObject(id observer, id name, id object) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& entry) {
    return entry.observer == observer && (!name || sameName(name, entry.name.get())) &&
           (!object || entry.object == object);
  });
}

void NSNotificationCenter::forget(id object) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& entry) {
    return entry.observer == object || entry.object == object;
  });
}

// Looks for the serial and not the observer's address, which a newer registration could share.
bool NSNotificationCenter::registered(unsigned long serial) {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.serial == serial; });
}

void NSNotificationCenter::postNotification(NSNotification* notification) {
  if (!notification) return;
  // Holds the notification until the last send, even if an observer drops its own reference.
  rt::Ref<NSNotification> keep(notification);
  std::vector<std::pair<unsigned long, std::pair<id, SEL>>> matching;
  {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_)
      if (sameName(entry.name.get(), notification->name()) &&
          (!entry.object || entry.object == notification->object()))
        matching.push_back({entry.serial, {entry.observer, entry.selector}});
  }
  for (const auto& [serial, target] : matching)
    if (registered(serial))
      rt::msg<void>(target.first, target.second, static_cast<id>(notification));
}

void NSNotificationCenter::postNotificationNameObject(id name, id object) {
  postNotification(NSNotification::make(name, object).get());
}

void NSNotificationCenter::postNotificationNameObjectUserInfo(id name, id object, id userInfo) {
  postNotification(NSNotification::make(name, object, userInfo).get());
}

DEFERRO_IMPLEMENT(NSNotificationCenter, NSObject) {
  c.classMethod<&defaultCenterOf>(sel::defaultCenter);
  c.method<&NSNotificationCenter::addObserver>(sel::addObserver_selector_name_object)
      .method<&NSNotificationCenter::removeObserver>(sel::removeObserver)
      .method<&NSNotificationCenter::removeObserverNameObject>(sel::removeObserver_name_object)
      .method<&NSNotificationCenter::postNotification>(sel::postNotification)
      .method<&NSNotificationCenter::postNotificationNameObject>(sel::postNotificationName_object)
      .method<&NSNotificationCenter::postNotificationNameObjectUserInfo>(
          sel::postNotificationName_object_userInfo);
}
