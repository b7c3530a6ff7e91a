#include "platform/appkit/NSUserDefaultsController.h"

#include "platform/appkit/NSUserDefaultsValuesProxy.h"
#include "platform/foundation/NSString.h"

id NSUserDefaultsController::sharedUserDefaultsController(Class self, SEL) {
  // Over whatever the standard defaults are at each use, so it survives their replacement.
  static id shared = rt::msg<id>(rt::msg<id>(self, "alloc"_sel), "initWithDefaults:initialValues:"_sel,
                                 static_cast<id>(nil), static_cast<id>(nil));
  return shared;
}

id NSUserDefaultsController::init() {
  return initWithDefaults(nil, nil);
}

id NSUserDefaultsController::initWithDefaults(id defaults, id initialValues) {
  id proxy = rt::msg<id>(NSUserDefaultsValuesProxy::classObject(), "alloc"_sel);
  values_ = rt::adopt(rt::msg<id>(proxy, "initWithDefaults:controller:"_sel, defaults, this));
  setInitialValues(initialValues);
  return this;
}

id NSUserDefaultsController::defaults() const {
  return rt::cast<NSUserDefaultsValuesProxy>(values_.get())->defaults();
}

void NSUserDefaultsController::setInitialValues(id initialValues) {
  initialValues_ = initialValues ? rt::adopt(rt::msg<id>(initialValues, "copy"_sel)) : nullptr;
}

void NSUserDefaultsController::addObserver(id observer, id keyPath, NSUInteger options,
                                           void* context) {
  constexpr std::string_view prefix = "values.";
  std::string path = toUTF8(keyPath);
  if (path.starts_with(prefix)) {
    std::string key = path.substr(prefix.size());
    rt::cast<NSUserDefaultsValuesProxy>(values_.get())->watch(key.substr(0, key.find('.')));
  }
  rt::msgSuper<void>(this, classObject(), "addObserver:forKeyPath:options:context:"_sel, observer,
                     keyPath, options, context);
}

DEFERRO_IMPLEMENT(NSUserDefaultsController, NSObject) {
  c.classMethod<&NSUserDefaultsController::sharedUserDefaultsController>(
      "sharedUserDefaultsController");
  c.method<&NSUserDefaultsController::init>("init")
      .method<&NSUserDefaultsController::initWithDefaults>("initWithDefaults:initialValues:")
      .method<&NSUserDefaultsController::defaults>("defaults")
      .method<&NSUserDefaultsController::values>("values")
      .method<&NSUserDefaultsController::initialValues>("initialValues")
      .method<&NSUserDefaultsController::setInitialValues>("setInitialValues:")
      .method<&NSUserDefaultsController::appliesImmediately>("appliesImmediately")
      .method<&NSUserDefaultsController::hasUnappliedChanges>("hasUnappliedChanges")
      .method<&NSUserDefaultsController::addObserver>("addObserver:forKeyPath:options:context:");
}
