// The controller that interface objects bind to for user defaults: its `values` reads and
// writes the defaults by key, so the key path "values.KEY" of the controller is the default
// KEY, and observers of that path hear every change of the default, whoever made it.
#pragma once

#include "platform/runtime/Objc.h"

struct NSUserDefaultsController : NSObject {
  DEFERRO_OBJECT(NSUserDefaultsController, NSObject);

  // The one over the standard user defaults; never goes.
  static id sharedUserDefaultsController(Class self, SEL);

  id initWithDefaults(id defaults, id initialValues);
  id init();

  id defaults() const;
  id values() const { return values_.get(); }
  id initialValues() const { return initialValues_.get(); }
  void setInitialValues(id initialValues);
  // Every change is written at once; there is nothing to apply or revert.
  BOOL appliesImmediately() const { return YES; }
  BOOL hasUnappliedChanges() const { return NO; }

  // Observing "values.KEY" starts the watch of the default KEY.
  void addObserver(id observer, id keyPath, NSUInteger options, void* context);

 private:
  rt::Ref<NSObject> values_;
  rt::Ref<NSObject> initialValues_;
};

namespace sel {
inline constexpr rt::Selector<"appliesImmediately", BOOL()> appliesImmediately;
inline constexpr rt::Selector<"defaults", id()> defaults;
inline constexpr rt::Selector<"hasUnappliedChanges", BOOL()> hasUnappliedChanges;
inline constexpr rt::Selector<"initialValues", id()> initialValues;
inline constexpr rt::Selector<"initWithDefaults:initialValues:", id(id, id)>
    initWithDefaults_initialValues;
inline constexpr rt::Selector<"setInitialValues:", void(id)> setInitialValues;
inline constexpr rt::Selector<"sharedUserDefaultsController", id()> sharedUserDefaultsController;
inline constexpr rt::Selector<"values", id()> values;
}  // namespace sel
