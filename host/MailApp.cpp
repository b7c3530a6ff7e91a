#include "host/MailApp.h"

#include <initializer_list>

#include "host/bundles/HostStrings.h"
#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

struct Entry {
  const char* title;
  const char* keyEquivalent;
};

struct Menu {
  const char* title;
  std::initializer_list<Entry> entries;
};

// The menus of the menu bar, the application menu first, in English; each title is shown in
// the person's language.
const std::initializer_list<Menu> menus = {
    {"Mail", {{"About Mail", ""}, {"Preferences…", ","}, {"Quit Mail", "q"}}},
    {"File", {{"New Message", "n"}, {"New Viewer Window", ""}, {"Close", "w"}}},
    {"Edit", {{"Undo", "z"}, {"Cut", "x"}, {"Copy", "c"}, {"Paste", "v"}}},
    {"View", {{"Show Mailbox List", ""}, {"Sort By", ""}}},
    {"Mailbox", {{"Get All New Mail", ""}, {"Take All Accounts Offline", ""}}},
    {"Message", {{"Send Again", ""}, {"Reply", "r"}, {"Forward", "f"}}},
    {"Format", {{"Show Fonts", "t"}, {"Show Colors", ""}}},
    {"Window", {{"Minimize", "m"}, {"Message Viewer", ""}}},
    {"Help", {{"Mail Help", "?"}}},
};

rt::Ref<NSMenu> menuBar() {
  auto bar = rt::make<NSMenu>(sel::initWithTitle, "Main Menu"_ns);
  for (const Menu& menu : menus) {
    auto submenu = rt::make<NSMenu>(sel::initWithTitle, hostText(menu.title));
    for (const Entry& entry : menu.entries)
      sel::addItemWithTitle_action_keyEquivalent(submenu, hostText(entry.title), nullptr,
                                                 NSString::make(entry.keyEquivalent));
    id item = sel::addItemWithTitle_action_keyEquivalent(bar, hostText(menu.title), nullptr, ""_ns);
    sel::setSubmenu_forItem(bar, submenu, item);
  }
  return bar;
}

// The application answers for the items of its own menus; a plug-in that hooks this answers
// for its own items and asks the host for the rest.
BOOL validateMenuItem(id, SEL, NSMenuItem*) {
  return YES;
}

}  // namespace

DEFERRO_HOST_CLASS(MailApp) {
  // An application, whatever the release spells it: the base the profile names is the host's
  // own, and NSApplication sits beneath it.
  Class below = spec.base == NSObject::classObject() ? NSApplication::classObject() : spec.base;
  return HostClassBuilder<NSApplication>(spec, below)
      .method<&validateMenuItem>(sel::validateMenuItem)
      .cls();
}

id makeMailApp() {
  // A variant of a release without its own application class still has an application.
  Class cls = hostClass("MailApp");
  id app = sel::sharedApplication(cls ? cls : NSApplication::classObject());
  if (!sel::mainMenu(app)) sel::setMainMenu(app, menuBar());
  return app;
}

}  // namespace host
