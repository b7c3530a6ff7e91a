/*
 * Gives every NSObject the observing messages by passing them to one shared KeyValueObservations,
 * which holds the registrations, so nothing is stored here. Key paths and keys are turned into
 * UTF-8 on the way in. Both removal messages meet in removeFrom, which reports a fault when no
 * registration matched.
 */
#include "platform/foundation/NSObject+KeyValueObserving.h"

#include "platform/foundation/KeyValueObservations.h"
#include "platform/foundation/NSString.h"

NSString* const NSKeyValueChangeKindKey = "kind"_ns;
NSString* const NSKeyValueChangeNewKey = "new"_ns;
NSString* const NSKeyValueChangeOldKey = "old"_ns;

namespace {

void addObserver(id self, SEL, id observer, NSString* keyPath, NSKeyValueObservingOptions options,
                 void* context) {
  KeyValueObservations::shared().add(self, observer, toUTF8(keyPath), options, context);
}

// An empty optional means that the caller named no context, which differs from naming a null one.
void removeFrom(id self, id observer, NSString* keyPath, std::optional<void*> context) {
  std::string path = toUTF8(keyPath);
  if (KeyValueObservations::shared().remove(self, observer, path, context)) return;
  rt::reportFault(std::string("cannot remove an observer ") + rt::className(rt::classOf(observer)) +
                  " for the key path \"" + path + "\" from " + self->isa->name +
                  ": it is not registered as an observer");
}

void removeObserver(id self, SEL, id observer, NSString* keyPath) {
  removeFrom(self, observer, keyPath, std::nullopt);
}

void removeObserverWithContext(id self, SEL, id observer, NSString* keyPath, void* context) {
  // The pointer always fills the optional, so a null context is passed on as one to match.
  removeFrom(self, observer, keyPath, context);
}

void willChangeValueForKey(id self, SEL, NSString* key) {
  // The key is passed on unchecked; whether the object has such a property is not looked at here.
  KeyValueObservations::shared().willChange(self, toUTF8(key));
}

void didChangeValueForKey(id self, SEL, NSString* key) {
  KeyValueObservations::shared().didChange(self, toUTF8(key));
}

}  // namespace

DEFERRO_CATEGORY(NSObject, KeyValueObserving) {
  c.method<&addObserver>(sel::addObserver_forKeyPath_options_context)
      .method<&removeObserver>(sel::removeObserver_forKeyPath)
      .method<&removeObserverWithContext>(sel::removeObserver_forKeyPath_context)
      .method<&willChangeValueForKey>(sel::willChangeValueForKey)
      .method<&didChangeValueForKey>(sel::didChangeValueForKey);
}
