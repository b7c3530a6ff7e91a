#include "host/compose/BorderlessToolbarItem.h"

#include "host/classes/HostClassBuilder.h"
#include "platform/appkit/NSToolbarItem.h"

namespace host {

Class defineBorderlessToolbarItem(const HostClassSpec& spec) {
  return HostClassBuilder<NSToolbarItem>(spec, NSToolbarItem::classObject()).cls();
}

}  // namespace host
