// The compose window's toolbar item "Deferro", which the plug-in adds to the host's toolbar
// delegate and validator of every release: after the first of the host's default items, among
// those the user may place, and enabled exactly when the window's Send would be. Its action is
// the editor's deferro:.
#pragma once

#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Hook<"toolbarDefaultItemIdentifiers:", "deferroToolbarDefaultItemIdentifiers:",
                          NSArray*(NSToolbar*)>
    toolbarDefaultItemIdentifiersHook;
inline constexpr rt::Hook<"toolbarAllowedItemIdentifiers:", "deferroToolbarAllowedItemIdentifiers:",
                          NSArray*(NSToolbar*)>
    toolbarAllowedItemIdentifiersHook;
inline constexpr rt::Hook<"toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:",
                          "deferroToolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:",
                          NSToolbarItem*(NSToolbar*, NSString*, BOOL)>
    toolbarItemForItemIdentifierHook;
inline constexpr rt::Hook<"validateToolbarItem:", "deferroValidateToolbarItem:",
                          BOOL(NSToolbarItem*)>
    validateToolbarItemHook;
}  // namespace sel

// The item's identifier.
extern NSString* const VTDFToolbarItemIdentifier;  // "Deferro"

// The hooks' code, for the donors of the toolbar's delegate (the compose editor, 10.11's compose
// window controller) and of its validator (the editor, 10.11's compose view controller).
NSArray* VTDFToolbarDefaultItemIdentifiers(id delegate, SEL, NSToolbar* toolbar);
NSArray* VTDFToolbarAllowedItemIdentifiers(id delegate, SEL, NSToolbar* toolbar);
NSToolbarItem* VTDFToolbarItemForItemIdentifier(id delegate, SEL, NSToolbar* toolbar,
                                                NSString* identifier, BOOL willBeInserted);
BOOL VTDFValidateToolbarItem(id validator, SEL, NSToolbarItem* item);
