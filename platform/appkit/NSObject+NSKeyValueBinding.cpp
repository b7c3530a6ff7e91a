/*
 * Gives NSObject the binding methods and defines the strings they are used with. The methods hold
 * no state here: binding and unbinding go straight to NSBinder, while the info and edit methods
 * first look up the binder by object and binding name and do nothing, or answer nil, when there is
 * none. The list of exposed bindings is worked out afresh on each call from the object's class.
 */
#include "platform/appkit/NSObject+NSKeyValueBinding.h"

#include <string>
#include <vector>

#include "platform/appkit/NSBinder.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

NSString* const NSObservedObjectKey = NSString::makeImmortal("NSObservedObject");
NSString* const NSObservedKeyPathKey = NSString::makeImmortal("NSObservedKeyPath");
NSString* const NSOptionsKey = NSString::makeImmortal("NSOptions");

// The text of each option key leaves off the constant's BindingOption ending, so a dictionary
// keyed by the full constant name would not match.
NSString* const NSNullPlaceholderBindingOption = NSString::makeImmortal("NSNullPlaceholder");
NSString* const NSDisplayPatternBindingOption = NSString::makeImmortal("NSDisplayPattern");
NSString* const NSNoSelectionPlaceholderBindingOption =
    NSString::makeImmortal("NSNoSelectionPlaceholder");
NSString* const NSMultipleValuesPlaceholderBindingOption =
    NSString::makeImmortal("NSMultipleValuesPlaceholder");
NSString* const NSNotApplicablePlaceholderBindingOption =
    NSString::makeImmortal("NSNotApplicablePlaceholder");
NSString* const NSContinuouslyUpdatesValueBindingOption =
    NSString::makeImmortal("NSContinuouslyUpdatesValue");
NSString* const NSConditionallySetsEnabledBindingOption =
    NSString::makeImmortal("NSConditionallySetsEnabled");
NSString* const NSRaisesForNotApplicableKeysBindingOption =
    NSString::makeImmortal("NSRaisesForNotApplicableKeys");
NSString* const NSValidatesImmediatelyBindingOption =
    NSString::makeImmortal("NSValidatesImmediately");

NSString* const NSValueBinding = NSString::makeImmortal("value");
NSString* const NSEnabledBinding = NSString::makeImmortal("enabled");
NSString* const NSHiddenBinding = NSString::makeImmortal("hidden");
NSString* const NSToolTipBinding = NSString::makeImmortal("toolTip");
NSString* const NSTitleBinding = NSString::makeImmortal("title");
NSString* const NSSelectedIndexBinding = NSString::makeImmortal("selectedIndex");
NSString* const NSSelectedTagBinding = NSString::makeImmortal("selectedTag");
NSString* const NSDisplayPatternValueBinding = NSString::makeImmortal("displayPatternValue1");

namespace {

void bind(id self, SEL, id binding, id observed, id keyPath, id options) {
  NSBinder::bind(self, binding, observed, keyPath, options);
}

void unbind(id self, SEL, id binding) {
  NSBinder::unbind(self, binding);
}

id infoForBinding(id self, SEL, id binding) {
  NSBinder* binder = NSBinder::find(self, binding);
  return binder ? binder->info() : nil;
}

// Carries an edit back the other way: the binder of that name is told to take the value from the
// bound object. An object without such a binding can send this freely, as nothing happens.
void didEditValueForBinding(id self, SEL, id binding) {
  if (NSBinder* binder = NSBinder::find(self, binding)) binder->takeValueFromBoundObject();
}

// Looks the class up by name at run time, so a class that is not registered simply counts as no
// match. The object must not be nil, because its isa is read directly.
bool isA(id object, const char* className) {
  Class cls = rt::lookUpClass(className);
  return cls && rt::isKindOf(object->isa, cls);
}

// What each kind of object can be bound under; the later kinds add to the earlier ones.
id exposedBindings(id self, SEL) {
  // The view test assigns the list while the later ones append, so it has to come first. A pop-up
  // button that passes the view, control, button and pop-up tests gets seven names: hidden,
  // toolTip, value, enabled, title, selectedIndex and selectedTag. An object that passes none of
  // the tests gets an empty array, not nil.
  std::vector<id> names;
  if (isA(self, "NSView")) names = {NSHiddenBinding, NSToolTipBinding};
  if (isA(self, "NSControl")) {
    names.push_back(NSValueBinding);
    names.push_back(NSEnabledBinding);
  }
  if (isA(self, "NSTextField") || isA(self, "NSPathControl"))
    names.push_back(NSDisplayPatternValueBinding);
  if (isA(self, "NSButton")) names.push_back(NSTitleBinding);
  if (isA(self, "NSPopUpButton") || isA(self, "NSSegmentedControl") || isA(self, "NSMatrix")) {
    names.push_back(NSSelectedIndexBinding);
    names.push_back(NSSelectedTagBinding);
  }
  return autoreleased(NSArray::make(names));
}

}  // namespace

DEFERRO_CATEGORY(NSObject, NSKeyValueBinding) {
  c.method<&bind>(sel::bind_toObject_withKeyPath_options)
      .method<&unbind>(sel::unbind)
      .method<&infoForBinding>(sel::infoForBinding)
      .method<&exposedBindings>(sel::exposedBindings)
      .method<&didEditValueForBinding>(sel::_didEditValueForBinding);
}
