// The compose window's toolbar as the host makes it: its items (Send first, then Attach, Format
// and Show Stationery, with Save among those a person may add), the identifier lists its delegate
// answers and the answer its validator gives. Which object is the delegate and which validates
// differs between releases; each answers through these.
#pragma once

#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

namespace host {

// The identifiers of the toolbar a compose window opens with, and of every item a person may
// place; new autoreleased arrays at each call.
NSArray* composeDefaultItemIdentifiers();
NSArray* composeAllowedItemIdentifiers();

// A new autoreleased item for one of the host's identifiers, sending its action to `target`;
// nil for any other identifier.
NSToolbarItem* makeComposeItem(id identifier, id target);

// The validator's answer for an item: Send is enabled exactly when the message could be sent,
// the others always.
BOOL validateComposeItem(NSToolbarItem* item, BOOL canSend);

// Gives the window a compose toolbar that asks `delegate` for its items.
void attachComposeToolbar(NSWindow* window, id delegate);

}  // namespace host
