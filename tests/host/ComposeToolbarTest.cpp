// The compose window's toolbar on each release: the host's items with Send first, the palette a
// person customizes from, the target every item sends to, and the Send item's validation, which
// follows the recipient as a person types. Each release runs in a child process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/compose/Compose.h"
#include "host/compose/ComposeSelectors.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/host/ComposeTestHost.h"

using compose_testing::inRelease;

namespace {

NSToolbar* toolbarOf(id editor) {
  return sel::toolbar(rt::cast<NSWindow>(sel::window(editor)));
}

std::vector<std::string> identifiersOf(id items) {
  std::vector<std::string> identifiers;
  for (id item : appkit::elementsOf(items))
    identifiers.push_back(toUTF8(sel::itemIdentifier(item)));
  return identifiers;
}

NSToolbarItem* itemNamed(id items, const char* identifier) {
  for (id item : appkit::elementsOf(items))
    if (toUTF8(sel::itemIdentifier(item)) == identifier) return rt::cast<NSToolbarItem>(item);
  return nullptr;
}

const int releases[] = {8, 10, 11};

TEST(ComposeToolbar, TheHostsItemsWithSendFirstAndEveryActionGoingToTheEditor) {
  for (int release : releases) {
    inRelease(release, [] {
      auto editor = host::openCompose({"you@example.net", "", "Hello", ""});
      NSToolbar* toolbar = toolbarOf(editor);
      id items = sel::items(toolbar);
      EXPECT_EQ(identifiersOf(items),
                (std::vector<std::string>{"Send", "Attach", "Format", "ShowStationery"}));
      EXPECT_EQ(toUTF8(sel::label(itemNamed(items, "ShowStationery"))), "Show Stationery");
      NSToolbarItem* send = itemNamed(items, "Send");
      EXPECT_EQ(toUTF8(sel::label(send)), "Send");
      EXPECT_EQ(sel::target(send), editor.get());
      EXPECT_EQ(sel::action(send), sel::send.sel());

      // The palette offers Save and the standard spacers besides, made anew for it.
      id palette = sel::_customizationPaletteItems(toolbar);
      EXPECT_EQ(identifiersOf(palette),
                (std::vector<std::string>{"Send", "Attach", "Format", "ShowStationery", "Save",
                                          "NSToolbarFlexibleSpaceItem", "NSToolbarSpaceItem",
                                          "NSToolbarSeparatorItem"}));
      NSToolbarItem* save = itemNamed(palette, "Save");
      EXPECT_EQ(sel::target(save), editor.get());
      EXPECT_EQ(sel::action(save), sel::saveDocument.sel());
      EXPECT_NE(itemNamed(palette, "Send"), send);
    });
  }
}

TEST(ComposeToolbar, TheSendItemIsEnabledAsSendWouldBeAndFollowsTheRecipient) {
  for (int release : releases) {
    inRelease(release, [] {
      auto editor = host::openCompose({"", "", "Hello", "See you.\n"});
      NSToolbar* toolbar = toolbarOf(editor);
      NSToolbarItem* send = itemNamed(sel::items(toolbar), "Send");
      NSToolbarItem* save = itemNamed(sel::_customizationPaletteItems(toolbar), "Save");
      // Validated as the window opens; the validator answers for the host's other items too.
      EXPECT_FALSE(sel::isEnabled(send));
      EXPECT_TRUE(sel::validateToolbarItem(editor, save));
      send->click();
      EXPECT_FALSE(host::lastSend(editor));

      host::setComposeFields(editor, {"you@example.net", "", "Hello", "See you.\n"});
      EXPECT_TRUE(sel::isEnabled(send));
      host::setComposeFields(editor, {"you", "", "Hello", "See you.\n"});
      EXPECT_FALSE(sel::isEnabled(send));

      host::setComposeFields(editor, {"", "carol@example.net", "Hello", "See you.\n"});
      send->click();
      EXPECT_TRUE(host::lastSend(editor));
    });
  }
}

}  // namespace
