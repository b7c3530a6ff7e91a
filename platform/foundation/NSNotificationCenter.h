// Hands notifications to the observers that asked for them by name, by object or both. Observers
// are not retained; one that goes stops being sent to, and so does a filter on an object that
// goes, so that a later object at the same address is not mistaken for it.
#pragma once

#include <mutex>
#include <vector>

#include "platform/runtime/Objc.h"

struct NSNotification;

struct NSNotificationCenter : NSObject {
  DEFERRO_OBJECT(NSNotificationCenter, NSObject);

  static NSNotificationCenter* defaultCenter();

  // `selector` takes the notification (v@:@). A nil name or object matches every one.
  void addObserver(id observer, SEL selector, id name, id object);
  void removeObserver(id observer);
  void removeObserverNameObject(id observer, id name, id object);

  // The observers registered when the post began, in the order they registered; one removed
  // by an earlier observer of the same post is not sent to.
  void postNotification(NSNotification* notification);
  void postNotificationNameObject(id name, id object);
  void postNotificationNameObjectUserInfo(id name, id object, id userInfo);

  // Called when any object goes.
  void forget(id object);

 private:
  struct Entry {
    id observer;
    SEL selector;
    rt::Ref<NSObject> name;
    id object;
    unsigned long serial;
  };
  bool registered(unsigned long serial);

  std::recursive_mutex mutex_;
  std::vector<Entry> entries_;
  unsigned long nextSerial_ = 0;
};

namespace sel {
inline constexpr rt::Selector<"addObserver:selector:name:object:", void(id, SEL, id, id)>
    addObserver_selector_name_object;
inline constexpr rt::Selector<"defaultCenter", NSNotificationCenter*()> defaultCenter;
inline constexpr rt::Selector<"postNotification:", void(NSNotification*)> postNotification;
inline constexpr rt::Selector<"postNotificationName:object:", void(id, id)>
    postNotificationName_object;
inline constexpr rt::Selector<"postNotificationName:object:userInfo:", void(id, id, id)>
    postNotificationName_object_userInfo;
inline constexpr rt::Selector<"removeObserver:", void(id)> removeObserver;
inline constexpr rt::Selector<"removeObserver:name:object:", void(id, id, id)>
    removeObserver_name_object;
}  // namespace sel
