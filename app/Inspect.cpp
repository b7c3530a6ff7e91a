/*
 * Turns the live menu bar into JSON and that JSON into indented text. describeMenuBar reads the
 * menus and their items, and menuBarText relies on the exact keys it writes.
 */
#include "app/Inspect.h"

#include <sstream>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/NSString.h"

namespace app {

nlohmann::json describeMenuBar(id mainMenu) {
  nlohmann::json menus = nlohmann::json::array();
  // Updating a menu validates its items, so the enabled flags read below are current. Each submenu
  // gets its own update for the same reason.
  sel::update(mainMenu);
  for (NSInteger m = 0; m < sel::numberOfItems(mainMenu); ++m) {
    NSMenu* menu = sel::submenu(sel::itemAtIndex(mainMenu, m));
    // An entry of the bar without a submenu has no items to list and is left out.
    if (!menu) continue;
    sel::update(menu);
    nlohmann::json items = nlohmann::json::array();
    for (NSInteger i = 0; i < sel::numberOfItems(menu); ++i) {
      id item = sel::itemAtIndex(menu, i);
      items.push_back({{"class", rt::className(rt::classOf(item))},
                       {"title", toUTF8(sel::title(item))},
                       {"key_equivalent", toUTF8(sel::keyEquivalent(item))},
                       {"modifier_mask", sel::keyEquivalentModifierMask(item)},
                       {"tag", sel::tag(item)},
                       {"enabled", static_cast<bool>(sel::isEnabled(item))}});
    }
    menus.push_back({{"class", rt::className(rt::classOf(menu))},
                     {"title", toUTF8(sel::title(menu))},
                     {"items", items}});
  }
  return {{"class", rt::className(rt::classOf(mainMenu))}, {"menus", menus}};
}

// Expects the shape describeMenuBar makes, as a const JSON object does not add missing keys. An
// item Undo with key z, mask 1048576 and tag 0 gives the line: Undo  [key "z", mask 1048576]. The
// tag is shown when it is not 0, and the state only when disabled.
std::string menuBarText(const nlohmann::json& menuBar) {
  std::ostringstream text;
  for (const auto& menu : menuBar["menus"]) {
    text << menu["title"].get<std::string>() << "\n";
    for (const auto& item : menu["items"]) {
      text << "  " << item["title"].get<std::string>();
      std::string key = item["key_equivalent"].get<std::string>();
      if (!key.empty())
        text << "  [key \"" << key << "\", mask " << item["modifier_mask"].get<unsigned long>()
             << "]";
      if (item["tag"].get<long>() != 0) text << "  [tag " << item["tag"].get<long>() << "]";
      if (!item["enabled"].get<bool>()) text << "  (disabled)";
      text << "\n";
    }
  }
  return text.str();
}

}  // namespace app
