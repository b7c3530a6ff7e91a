/*
 * Builds the compose window's toolbar from one table of items, which drives the identifier lists,
 * the making of each item and its validation. The window's toolbar gets a delegate, which can
 * answer AppKit's questions with these functions. A new row in the table therefore reaches the
 * palette and the item factory together.
 */
#include "host/compose/ComposeToolbar.h"

#include <vector>

#include "host/bundles/HostStrings.h"
#include "host/compose/ComposeSelectors.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSImage.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace host {
namespace {

struct ComposeItem {
  NSString* identifier;
  const char* label;          // in English; shown in the person's language
  SEL action;                 // null for an item that only shows
  bool inDefault;             // in the toolbar a window opens with, not only in the palette
  NSString* image = nullptr;  // a template among the host's resources
};

NSString* sendIdentifier() {
  return "Send"_ns;
}

// Send comes first: a plug-in that puts its own item after the first one puts it beside Send.
const std::vector<ComposeItem>& composeItems() {
  static const std::vector<ComposeItem> items = {
      {sendIdentifier(), "Send", sel::send.sel(), true, "SendTemplate"_ns},
      {"Attach"_ns, "Attach", nullptr, true},
      {"Format"_ns, "Format", nullptr, true},
      {"ShowStationery"_ns, "Show Stationery", nullptr, true},
      {"Save"_ns, "Save", sel::saveDocument.sel(), false},
  };
  return items;
}

}  // namespace

// Table order is toolbar order: of the five rows, Save is left out, so four identifiers come back.
NSArray* composeDefaultItemIdentifiers() {
  std::vector<id> identifiers;
  for (const ComposeItem& item : composeItems())
    if (item.inDefault) identifiers.push_back(item.identifier);
  return static_cast<NSArray*>(appkit::arrayOf(identifiers));
}

// Takes all five rows, Save included, then the three standard AppKit items, eight in all.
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
    // Compared by value, since the identifier passed in may be another string object with the same
    // text.
    if (!sel::isEqual(spec.identifier, identifier)) continue;
    auto item = rt::make<NSToolbarItem>(sel::initWithItemIdentifier, spec.identifier);
    NSString* label = hostText(spec.label);
    sel::setLabel(item, label);
    sel::setPaletteLabel(item, label);
    if (NSBundle* resources = hostResources(); resources && spec.image)
      if (id image = sel::imageForResource(resources, spec.image)) sel::setImage(item, image);
    if (spec.action) {
      sel::setTarget(item, target);
      sel::setAction(item, spec.action);
    }
    return autoreleased(std::move(item));
  }
  // An identifier outside the table gives nil; the standard spaces and separator are made by
  // AppKit itself.
  return nil;
}

// Only Send depends on canSend; with NO, Save and the others still validate as YES.
BOOL validateComposeItem(NSToolbarItem* item, BOOL canSend) {
  return sel::isEqual(sel::itemIdentifier(item), sendIdentifier()) ? canSend : YES;
}

void attachComposeToolbar(NSWindow* window, id delegate) {
  auto toolbar = rt::make<NSToolbar>(sel::initWithIdentifier, "ComposeWindowToolbar"_ns);
  sel::setAllowsUserCustomization(toolbar, YES);
  // NSToolbar does not retain its delegate, so the delegate must outlive it or be cleared first.
  // It is set before the window takes the toolbar, so that it is there when AppKit asks for items.
  sel::setDelegate(toolbar, delegate);
  sel::setToolbar(window, toolbar);
}

}  // namespace host
