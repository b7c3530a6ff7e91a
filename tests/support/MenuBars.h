// A stand-in for a host's menu bar, for tests of what the plug-in puts into it.
#pragma once

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace testing_support {

// A menu bar of `menus` menus (the mail client's has nine), each with two entries of its own.
inline rt::Ref<NSMenu> menuBar(int menus = 9) {
  auto bar = rt::make<NSMenu>();
  for (int m = 0; m < menus; ++m) {
    auto menu = rt::make<NSMenu>();
    sel::addItemWithTitle_action_keyEquivalent(menu, "First"_ns, nullptr, ""_ns);
    sel::addItemWithTitle_action_keyEquivalent(menu, "Second"_ns, nullptr, ""_ns);
    id item = sel::addItemWithTitle_action_keyEquivalent(bar, "Menu"_ns, nullptr, ""_ns);
    sel::setSubmenu_forItem(bar, menu, item);
  }
  return bar;
}

}  // namespace testing_support
