/*
 * Puts a controller in front of user defaults and leaves the reading, writing and watching of keys
 * to a values proxy. The proxy is created during initialisation and must exist before the defaults
 * are asked for or a "values." path is observed. Adding an observer for such a path first makes
 * the proxy watch the default, then registers the observer in the inherited way.
 */
#include "platform/appkit/NSUserDefaultsController.h"

#include "platform/appkit/NSUserDefaultsValuesProxy.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSUserDefaultsController::sharedUserDefaultsController(Class self, SEL) {
  // Over whatever the standard defaults are at each use, so it survives their replacement.
  static id shared = sel::initWithDefaults_initialValues(sel::alloc(self), static_cast<id>(nil),
                                                         static_cast<id>(nil));
  return shared;
}

// Calls the C++ method directly, so a subclass's override of initWithDefaults:initialValues: is
// not used from here.
id NSUserDefaultsController::init() {
  return initWithDefaults(nil, nil);
}

id NSUserDefaultsController::initWithDefaults(id defaults, id initialValues) {
  id proxy = sel::alloc(NSUserDefaultsValuesProxy::classObject());
  // The proxy gets this controller so that it can announce "values." changes on it. alloc and init
  // hand over a reference, which adopt takes without another retain.
  values_ = rt::adopt(sel::initWithDefaults_controller(proxy, defaults, this));
  setInitialValues(initialValues);
  return this;
}

// The proxy's lookup may also move its watched keys to a new defaults object, so this is more than
// a plain read.
id NSUserDefaultsController::defaults() const {
  return rt::cast<NSUserDefaultsValuesProxy>(values_.get())->defaults();
}

void NSUserDefaultsController::setInitialValues(id initialValues) {
  // The copy arrives already owned, hence adopt. Later changes to the caller's object do not show
  // up here.
  initialValues_ = initialValues ? rt::adopt(sel::copy(initialValues)) : nullptr;
}

void NSUserDefaultsController::addObserver(id observer, id keyPath, NSUInteger options,
                                           void* context) {
  constexpr std::string_view prefix = "values.";
  std::string path = toUTF8(keyPath);
  if (path.starts_with(prefix)) {
    std::string key = path.substr(prefix.size());
    // Only the first part after the prefix is a default's key: "values.Font.size" watches "Font".
    // For "values.Font" there is no further dot, so the whole rest is taken. The watch is not tied
    // to this observer and stays when the observer is removed.
    rt::cast<NSUserDefaultsValuesProxy>(values_.get())->watch(key.substr(0, key.find('.')));
  }
  sel::addObserver_forKeyPath_options_context.super(this, classObject(), observer, keyPath, options,
                                                    context);
}

DEFERRO_IMPLEMENT(NSUserDefaultsController, NSObject) {
  c.classMethod<&NSUserDefaultsController::sharedUserDefaultsController>(
      "sharedUserDefaultsController");
  c.method<&NSUserDefaultsController::init>(sel::init)
      .method<&NSUserDefaultsController::initWithDefaults>(sel::initWithDefaults_initialValues)
      .method<&NSUserDefaultsController::defaults>(sel::defaults)
      .method<&NSUserDefaultsController::values>(sel::values)
      .method<&NSUserDefaultsController::initialValues>(sel::initialValues)
      .method<&NSUserDefaultsController::setInitialValues>(sel::setInitialValues)
      .method<&NSUserDefaultsController::appliesImmediately>(sel::appliesImmediately)
      .method<&NSUserDefaultsController::hasUnappliedChanges>(sel::hasUnappliedChanges)
      .method<&NSUserDefaultsController::addObserver>(sel::addObserver_forKeyPath_options_context);
}
