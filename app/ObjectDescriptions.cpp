/*
 * Describes the live menu bar and windows as JSON, and turns that JSON into indented text.
 * describeMenuBar and describeWindow query the objects through selectors; menuBarText and
 * windowText see only the JSON, so a key renamed on one side has to be renamed on the other.
 * Toolbar, popovers, subviews and a view's title, string value and enabled state are left out when
 * absent, and the text side allows for that. The other keys are read untested, and [] on a const
 * JSON object requires the key to exist.
 */
#include "app/ObjectDescriptions.h"

#include <sstream>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSPopover.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/foundation/NSString.h"

namespace app {

nlohmann::json describeMenuBar(id mainMenu) {
  nlohmann::json menus = nlohmann::json::array();
  // Updating lets a menu validate its items, so that the enabled states read afterwards are
  // current. The same is done for each submenu below.
  sel::update(mainMenu);
  for (NSInteger m = 0; m < sel::numberOfItems(mainMenu); ++m) {
    NSMenu* menu = sel::submenu(sel::itemAtIndex(mainMenu, m));
    // An item of the bar without a submenu leaves no entry, so positions in "menus" can differ
    // from the indexes in the bar.
    if (!menu) continue;
    sel::update(menu);
    nlohmann::json items = nlohmann::json::array();
    for (NSInteger i = 0; i < sel::numberOfItems(menu); ++i) {
      id item = sel::itemAtIndex(menu, i);
      // Only one level is described: a submenu hanging from one of these items is not entered.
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

std::string menuBarText(const nlohmann::json& menuBar) {
  std::ostringstream text;
  for (const auto& menu : menuBar["menus"]) {
    text << menu["title"].get<std::string>() << "\n";
    for (const auto& item : menu["items"]) {
      text << "  " << item["title"].get<std::string>();
      std::string key = item["key_equivalent"].get<std::string>();
      // An empty key and a tag of 0 count as unset and print nothing. A disabled item Send with
      // key d, mask 1048576 and tag 0 gives: Send  [key "d", mask 1048576]  (disabled).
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

namespace {

nlohmann::json frameOf(id object) {
  // Serves windows and views alike. A window's frame is in screen coordinates, a view's in those
  // of its superview, so the two cannot be compared directly.
  NSRect frame = sel::frame(object);
  return {{"x", frame.origin.x},
          {"y", frame.origin.y},
          {"width", frame.size.width},
          {"height", frame.size.height}};
}

// Records a view before its subviews and calls itself for each of them, so the JSON nests as
// deeply as the views do.
nlohmann::json describeView(id view) {
  nlohmann::json described = {{"class", rt::className(rt::classOf(view))},
                              {"frame", frameOf(view)}};
  // Each selector is tested first, because not every view class answers it. A null title falls
  // through to the string value but an empty title does not, so a view gets at most one of the
  // two.
  if (sel::title.isAnsweredBy(view) && sel::title(view))
    described["title"] = toUTF8(sel::title(view));
  else if (sel::stringValue.isAnsweredBy(view) && sel::stringValue(view))
    described["string_value"] = toUTF8(sel::stringValue(view));
  if (sel::isEnabled.isAnsweredBy(view))
    described["enabled"] = static_cast<bool>(sel::isEnabled(view));
  nlohmann::json children = nlohmann::json::array();
  if (auto* subviews = rt::cast<NSArray>(sel::subviews(view)))
    for (NSUInteger i = 0; i < subviews->count(); ++i)
      children.push_back(describeView(subviews->objectAtIndex(i)));
  // Leaves carry no "subviews" key at all; viewLines checks for it before descending.
  if (!children.empty()) described["subviews"] = children;
  return described;
}

void viewLines(const nlohmann::json& view, int depth, std::ostringstream& text) {
  // Two spaces a level: a view at depth 2 is indented by four, its subviews by six.
  text << std::string(2 * depth, ' ') << view["class"].get<std::string>();
  if (view.contains("title")) text << " \"" << view["title"].get<std::string>() << "\"";
  if (view.contains("string_value"))
    text << " \"" << view["string_value"].get<std::string>() << "\"";
  if (view.contains("enabled") && !view["enabled"].get<bool>()) text << " (disabled)";
  text << "\n";
  if (view.contains("subviews"))
    for (const auto& child : view["subviews"]) viewLines(child, depth + 1, text);
}

}  // namespace

nlohmann::json describeWindow(id window) {
  nlohmann::json described = {{"class", rt::className(rt::classOf(window))},
                              {"title", toUTF8(sel::title(window))},
                              {"frame", frameOf(window)}};
  if (NSToolbar* toolbar = sel::toolbar(window)) {
    nlohmann::json items = nlohmann::json::array();
    // If the toolbar gives no array, the "toolbar" key is still written, with an empty list; only
    // a window without a toolbar lacks it.
    if (auto* all = rt::cast<NSArray>(sel::items(toolbar)))
      for (NSUInteger i = 0; i < all->count(); ++i) {
        id item = all->objectAtIndex(i);
        items.push_back({{"class", rt::className(rt::classOf(item))},
                         {"identifier", toUTF8(sel::itemIdentifier(item))},
                         {"label", toUTF8(sel::label(item))},
                         {"tool_tip", toUTF8(sel::toolTip(item))},
                         {"enabled", static_cast<bool>(sel::isEnabled(item))}});
      }
    described["toolbar"] = items;
  }
  described["content_view"] = describeView(sel::contentView(window));
  nlohmann::json popovers = nlohmann::json::array();
  // A popover is not a view, so the walk from the content view does not meet it and it has to be
  // asked for separately.
  for (NSPopover* popover : NSPopover::shownIn(rt::cast<NSWindow>(window))) {
    NSRect frame = popover->frameInWindow();
    popovers.push_back({{"frame",
                         {{"x", frame.origin.x},
                          {"y", frame.origin.y},
                          {"width", frame.size.width},
                          {"height", frame.size.height}}},
                        {"content_view", describeView(popover->contentView())}});
  }
  if (!popovers.empty()) described["popovers"] = popovers;
  return described;
}

std::string windowText(const nlohmann::json& window) {
  std::ostringstream text;
  // Frames are left out of the text; whoever needs positions has to take the JSON.
  text << window["class"].get<std::string>() << " \"" << window["title"].get<std::string>()
       << "\"\n";
  if (window.contains("toolbar")) {
    text << "  toolbar:\n";
    for (const auto& item : window["toolbar"]) {
      text << "    " << item["identifier"].get<std::string>() << " \""
           << item["label"].get<std::string>() << "\"";
      if (!item["tool_tip"].get<std::string>().empty())
        text << " (" << item["tool_tip"].get<std::string>() << ")";
      if (!item["enabled"].get<bool>()) text << " (disabled)";
      text << "\n";
    }
  }
  // Depth 1 puts the content view under the window's own line. Views of a popover start at depth
  // 2, under a heading that is itself indented by two.
  viewLines(window["content_view"], 1, text);
  // describeWindow omits the key when no popover is shown, so an empty list stands in for it.
  for (const auto& popover : window.value("popovers", nlohmann::json::array())) {
    text << "  popover:\n";
    viewLines(popover["content_view"], 2, text);
  }
  return text.str();
}

}  // namespace app
