// The window controller of a compose window on 10.11: the toolbar's delegate, whose items target
// its content view controller, the ComposeViewController that holds the message.

#include "host/classes/HostClassBuilder.h"
#include "host/compose/ComposeToolbar.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSWindowController.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

NSArray* allowedItemIdentifiers(id, SEL, NSToolbar*) {
  return composeAllowedItemIdentifiers();
}

NSArray* defaultItemIdentifiers(id, SEL, NSToolbar*) {
  return composeDefaultItemIdentifiers();
}

NSToolbarItem* itemForIdentifier(id self, SEL, NSToolbar*, NSString* identifier, BOOL) {
  return makeComposeItem(identifier, sel::contentViewController(self));
}

}  // namespace

DEFERRO_HOST_CLASS(ComposeWindowController) {
  return HostClassBuilder<NSWindowController>(spec, NSWindowController::classObject())
      .method<&allowedItemIdentifiers>(sel::toolbarAllowedItemIdentifiers)
      .method<&defaultItemIdentifiers>(sel::toolbarDefaultItemIdentifiers)
      .method<&itemForIdentifier>(sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar)
      .cls();
}

}  // namespace host
