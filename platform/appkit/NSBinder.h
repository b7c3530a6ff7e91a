// One binding of one object's attribute to a key path of an observed object: it shows the
// observed value in the object whenever the value changes (and at once when made), and carries
// a person's edit of the object back to the key path. Binders live in a table beside the
// objects, so no class needs storage for them, and retain neither side: a binding ends when
// either the bound or the observed object goes, so nothing is kept alive by being bound (a
// dialog's controller bound to by its own nib's labels still goes).
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Objc.h"

struct NSBinder : NSObject {
  DEFERRO_OBJECT(NSBinder, NSObject);

  // Replaces any binding of the same name on `object`.
  static void bind(id object, id binding, id observed, id keyPath, id options);
  static void unbind(id object, id binding);
  static NSBinder* find(id object, id binding);
  // The names `object` is bound under, in the order they were made.
  static std::vector<std::string> bindingsOf(id object);

  // NSObservedObjectKey, NSObservedKeyPathKey and NSOptionsKey.
  id info() const;
  // Shows the observed value in the bound object.
  void refresh();
  // Writes the bound object's value to the observed key path.
  void takeValueFromBoundObject();

  void observeValueForKeyPath(id keyPath, id object, id change, void* context);

  id bound() const { return bound_; }
  id observed() const { return observed_; }
  const std::string& name() const { return name_; }
  // Ends the observation of the observed object.
  void detach();

 private:
  id option(id key) const;
  id displayPatternText(id value) const;

  id bound_ = nullptr;     // not retained; the binding ends when it goes
  id observed_ = nullptr;  // likewise
  std::string name_;
  rt::Ref<NSObject> keyPath_;
  rt::Ref<NSObject> options_;
};
