#include "plugin/core/VTDeferroPluginDelegate.h"

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemVersion.h"
#include "plugin/services/VTDFUpdateCheck.h"
#include "plugin/services/VTMailPluginHelper.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

namespace {

// The menu bar's sixth menu (the application menu is the first): the host's Message menu.
constexpr NSInteger messageMenuIndex = 5;
// The second entry of that menu.
constexpr NSInteger itemIndex = 1;
// Shift, Option and Command: the shortcut is Shift-Option-Command-D.
constexpr NSUInteger shortcutModifiers = NSShiftKeyMask | NSAlternateKeyMask | NSCommandKeyMask;

NSInteger systemVersionMinor(Class, SEL) {
  SInt32 minor = 0;
  Gestalt(gestaltSystemVersionMinor, &minor);
  return minor;
}

// A main menu too short for a Message menu, or one without entries to follow, gets no item
// rather than a fault in the host's menus.
void insertMenuItem() {
  id app = sel::sharedApplication(NSApplication::classObject());
  NSMenu* mainMenu = sel::mainMenu(app);
  if (sel::numberOfItems(mainMenu) <= messageMenuIndex) return;
  NSMenu* messageMenu = sel::submenu(sel::itemAtIndex(mainMenu, messageMenuIndex));
  if (!messageMenu) return;
  NSInteger position = std::min(itemIndex, sel::numberOfItems(messageMenu));
  NSString* title = sel::localizedStringForKey_value_table(VTDFLocalizationBundle(), "Deferro"_ns,
                                                           "Deferro"_ns, nil);
  if (!title) title = "Deferro"_ns;  // no bundle to ask: the English text
  id item = sel::insertItemWithTitle_action_keyEquivalent_atIndex(
      messageMenu, title, sel::deferro.sel(), "d"_ns, position);
  sel::setKeyEquivalent(item, "d"_ns);
  sel::setKeyEquivalentModifierMask(item, shortcutModifiers);
  sel::setTarget(item, app);
  sel::setTag(item, VTDFMenuItemTag);
}

id init(id self, SEL) {
  static const Class delegateClass = rt::lookUpClass("VTDeferroPluginDelegate");
  self = sel::init.super(self, delegateClass);
  if (self) insertMenuItem();
  return self;
}

id sharedDelegate(Class self, SEL) {
  static dispatch_once_t once;
  static id shared = nil;
  dispatch_once(&once, [self] { shared = sel::new_(self); });
  return shared;
}

void showWelcome(id, SEL) {
  sel::checkForVantrellPlugins(rt::lookUpClass("VTMailPluginHelper"));
}

}  // namespace

DEFERRO_CLASS(VTDeferroPluginDelegate, NSObject) {
  c.classMethod<&systemVersionMinor>(sel::systemVersionMinor);
  c.classMethod<&sharedDelegate>(sel::sharedDelegate);
  c.method<&init>(sel::init);
  c.method<&showWelcome>(sel::showWelcome);
  c.method<&VTDFCheckForUpdate>(sel::checkForUpdate);
}
