#include "host/compose/ComposeToolbar.h"

#include <vector>

#include "host/compose/ComposeSelectors.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace host {
namespace {

struct ComposeItem {
  NSString* identifier;
  NSString* label;
  SEL action;      // null for an item that only shows
  bool inDefault;  // in the toolbar a window opens with, not only in the palette
};

NSString* sendIdentifier() {
  return "Send"_ns;
}

// Send comes first: a plug-in that puts its own item after the first one puts it beside Send.
const std::vector<ComposeItem>& composeItems() {
  static const std::vector<ComposeItem> items = {
      {sendIdentifier(), "Send"_ns, sel::send.sel(), true},
      {"Attach"_ns, "Attach"_ns, nullptr, true},
      {"Format"_ns, "Format"_ns, nullptr, true},
      {"ShowStationery"_ns, "Show Stationery"_ns, nullptr, true},
      {"Save"_ns, "Save"_ns, sel::saveDocument.sel(), false},
  };
  return items;
}

}  // namespace

NSArray* composeDefaultItemIdentifiers() {
  std::vector<id> identifiers;
  for (const ComposeItem& item : composeItems())
    if (item.inDefault) identifiers.push_back(item.identifier);
  return static_cast<NSArray*>(appkit::arrayOf(identifiers));
}

NSArray* composeAllowedItemIdentifiers() {
  std::vector<id> identifiers;
  for (const ComposeItem& item : composeItems()) identifiers.push_back(item.identifier);
  for (id standard : {NSToolbarFlexibleSpaceItemIdentifier, NSToolbarSpaceItemIdentifier,
                      NSToolbarSeparatorItemIdentifier})
    identifiers.push_back(standard);
  return static_cast<NSArray*>(appkit::arrayOf(identifiers));
}

NSToolbarItem* makeComposeItem(id identifier, id target) {
  for (const ComposeItem& spec : composeItems()) {
    if (!sel::isEqual(spec.identifier, identifier)) continue;
    auto item = rt::make<NSToolbarItem>(sel::initWithItemIdentifier, spec.identifier);
    sel::setLabel(item, spec.label);
    sel::setPaletteLabel(item, spec.label);
    if (spec.action) {
      sel::setTarget(item, target);
      sel::setAction(item, spec.action);
    }
    return autoreleased(std::move(item));
  }
  return nil;
}

BOOL validateComposeItem(NSToolbarItem* item, BOOL canSend) {
  return sel::isEqual(sel::itemIdentifier(item), sendIdentifier()) ? canSend : YES;
}

void attachComposeToolbar(NSWindow* window, id delegate) {
  auto toolbar = rt::make<NSToolbar>(sel::initWithIdentifier, "ComposeWindowToolbar"_ns);
  sel::setAllowsUserCustomization(toolbar, YES);
  sel::setDelegate(toolbar, delegate);
  sel::setToolbar(window, toolbar);
}

}  // namespace host
