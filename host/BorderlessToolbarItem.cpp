/*
 * Builds the class from the spec and NSToolbarItem's class object, adding no methods.
 */
#include "host/BorderlessToolbarItem.h"

#include "host/HostClassBuilder.h"
#include "platform/appkit/NSToolbarItem.h"

namespace host {

Class defineBorderlessToolbarItem(const HostClassSpec& spec) {
  return HostClassBuilder<NSToolbarItem>(spec, NSToolbarItem::classObject()).cls();
}

}  // namespace host
