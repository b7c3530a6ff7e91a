// The host's toolbar item class of every release: an NSToolbarItem as the platform has it, which
// a plug-in makes its own compose toolbar item of.

#include "host/classes/HostClassBuilder.h"
#include "platform/appkit/NSToolbarItem.h"

namespace host {

DEFERRO_HOST_CLASS(BorderlessToolbarItem) {
  return HostClassBuilder<NSToolbarItem>(spec, NSToolbarItem::classObject()).cls();
}

}  // namespace host
