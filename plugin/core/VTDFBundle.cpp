#include "plugin/core/VTDFBundle.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/NSUserDefaults.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/core/VTDFHookTable.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

NSString* const VTDFDeferroVersionKey = NSString::makeImmortal("VTDFDeferroVersion");

namespace {

constexpr NSTimeInterval queueInterval = 20.0;
constexpr NSTimeInterval welcomeDelay = 5.0;
constexpr NSTimeInterval updateCheckDelay = 10.0;

// Set by the first bootstrap and never cleared: a subclass's initialize runs this class's again.
bool initialized = false;

Class principalClass() {
  static const Class cls = rt::lookUpClass("VTDFBundle");
  return cls;
}

// A host without its plug-in base class cannot register the plug-in; the rest of start-up still
// runs, as it does for every other missing host class.
void becomeHostPlugin(Class self) {
  Class base = VTDFClassFromString("MVMailBundle"_ns);
  if (!base) return;
  if (rt::superclassOf(self) != base) rt::setSuperclass(self, base);
  sel::registerBundle(self);
}

// The resource writes the special-date time of day as a time in UTC, while the dialog reads its
// hour in the user's zone: moved by the zone's offset on that date, "nine in the morning" is
// nine wherever the user lives.
id inDefaultZone(id defaults) {
  auto* time = rt::dynamicCast<NSDate>(sel::objectForKey(defaults, VTDFSpecialTimeKey));
  if (!time) return defaults;
  NSInteger offset =
      sel::secondsFromGMTForDate(sel::defaultTimeZone(NSTimeZone::classObject()), time);
  id adjusted = sel::mutableCopy(defaults);
  sel::setObject_forKey(adjusted, sel::dateByAddingTimeInterval(time, -double(offset)),
                        VTDFSpecialTimeKey);
  return sel::autorelease(adjusted);
}

void registerDefaults(id bundle) {
  NSString* path = sel::pathForResource_ofType(bundle, "DeferroDefaults"_ns, "plist"_ns);
  id defaults = path ? sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), path) : nil;
  if (!defaults || !sel::isKindOfClass(defaults, NSDictionary::classObject())) return;
  sel::registerDefaults(NSUserDefaults::standardUserDefaults(), inDefaultZone(defaults));
}

void schedule(NSTimeInterval interval, id target, SEL action, BOOL repeats) {
  sel::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      NSTimer::classObject(), interval, target, action, nil, repeats);
}

// Only a version the bundle states is recorded; an equal one is not written again.
void recordVersion(id bundle) {
  id version = sel::objectForKey(sel::infoDictionary(bundle), "CFBundleVersion"_ns);
  if (!version) return;
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  NSString* stored = sel::stringForKey(defaults, VTDFDeferroVersionKey);
  if (!stored || !sel::isEqual(stored, version))
    sel::setObject_forKey(defaults, version, VTDFDeferroVersionKey);
}

void bootstrap(Class self) {
  becomeHostPlugin(self);
  Class delegateClass = rt::lookUpClass("VTDeferroPluginDelegate");
  VTDFInstallHooks(VTDFHookPlan(sel::systemVersionMinor(delegateClass)));
  id bundle = VTDFLocalizationBundle();
  registerDefaults(bundle);
  id queue = sel::sharedDeliveryQueue(VTDFClassFromString("DeliveryQueue"_ns));
  if (queue) schedule(queueInterval, queue, sel::resetStateAndReprocessQueue.sel(), YES);
  recordVersion(bundle);
  // Asking for the delegate makes it, which puts the menu item in place.
  id delegate = sel::sharedDelegate(delegateClass);
  schedule(updateCheckDelay, delegate, sel::checkForUpdate.sel(), NO);
  schedule(welcomeDelay, delegate, sel::showWelcome.sel(), NO);
  NSLog("Loaded Bundle Deferro");
}

void initialize(Class, SEL) {
  if (initialized) return;
  initialized = true;
  bootstrap(principalClass());
}

BOOL hasPreferencesPanel(Class, SEL) {
  return NO;
}

}  // namespace

DEFERRO_CLASS(VTDFBundle, NSObject) {
  c.classMethod<&initialize>(sel::initialize);
  c.classMethod<&hasPreferencesPanel>(sel::hasPreferencesPanel);
}
