#include "platform/appkit/NSUserDefaultsController.h"

#include "platform/appkit/NSUserDefaultsValuesProxy.h"

id NSUserDefaultsController::sharedUserDefaultsController(Class self, SEL) {
  static id shared = [self] {
    id defaults = rt::msg<id>(rt::lookUpClass("NSUserDefaults"), "standardUserDefaults"_sel);
    return rt::msg<id>(rt::msg<id>(self, "alloc"_sel), "initWithDefaults:initialValues:"_sel,
                       defaults, static_cast<id>(nil));
  }();
  return shared;
}

id NSUserDefaultsController::init() {
  return initWithDefaults(nil, nil);
}

id NSUserDefaultsController::initWithDefaults(id defaults, id initialValues) {
  if (!defaults)
    defaults = rt::msg<id>(rt::lookUpClass("NSUserDefaults"), "standardUserDefaults"_sel);
  defaults_ = defaults;
  id proxy = rt::msg<id>(NSUserDefaultsValuesProxy::classObject(), "alloc"_sel);
  values_ = rt::adopt(rt::msg<id>(proxy, "initWithDefaults:"_sel, defaults));
  setInitialValues(initialValues);
  return this;
}

void NSUserDefaultsController::setInitialValues(id initialValues) {
  initialValues_ = initialValues ? rt::adopt(rt::msg<id>(initialValues, "copy"_sel)) : nullptr;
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
      .method<&NSUserDefaultsController::hasUnappliedChanges>("hasUnappliedChanges");
}
