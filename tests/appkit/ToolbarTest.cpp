// The toolbar's conversation with its delegate (which identifiers, which item for each, for the
// toolbar or for the palette), validation of its items on refresh, and what a click on an item's
// view or a choice of its menu form sends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::ControlActionRecorder;

namespace {

// Answers validateToolbarItem: with `enable`, as a compose editor does with its send state.
struct ItemValidator : ControlActionRecorder {
  DEFERRO_OBJECT(ItemValidator, ControlActionRecorder);
  BOOL enable = NO;
  BOOL validateToolbarItem(id) { return enable; }
};

struct ToolbarOwner : NSObject {
  DEFERRO_OBJECT(ToolbarOwner, NSObject);
  std::vector<std::pair<std::string, BOOL>> asked;  // identifier, willBeInserted
  ControlActionRecorder* itemTarget = nullptr;

  id defaults(id) {
    return rt::autoreleaseObject(
        NSArray::make({"A"_ns, NSToolbarSpaceItemIdentifier, "Missing"_ns, "B"_ns}).leak());
  }
  id allowed(id) { return rt::autoreleaseObject(NSArray::make({"A"_ns, "B"_ns, "C"_ns}).leak()); }
  id item(id, id identifier, BOOL willBeInserted) {
    asked.emplace_back(toUTF8(identifier), willBeInserted);
    if (toUTF8(identifier) == "Missing") return nil;
    auto made = rt::make<NSToolbarItem>(sel::initWithItemIdentifier, identifier);
    sel::setLabel(made, identifier);
    control_tests::target(made, itemTarget);
    return rt::autoreleaseObject(made.leak());
  }
};

std::vector<std::string> identifiersOf(id items) {
  std::vector<std::string> identifiers;
  for (id item : *rt::cast<NSArray>(items))
    identifiers.push_back(toUTF8(sel::itemIdentifier(item)));
  return identifiers;
}

class Toolbar : public ::testing::Test {
 protected:
  void SetUp() override { sel::setDelegate(toolbar, owner); }
  rt::Ref<ToolbarOwner> owner = rt::make<ToolbarOwner>();
  rt::Ref<NSToolbar> toolbar = rt::make<NSToolbar>(sel::initWithIdentifier, "Compose"_ns);
  rt::Ref<NSWindow> window = rt::make<NSWindow>();
};

TEST_F(Toolbar, ToolbarTakesTheDefaultsAndThePaletteTheAllowedIdentifiers) {
  window->setToolbar(toolbar.get());
  // The standard space is the toolbar's own; an identifier without an item leaves no gap.
  EXPECT_EQ(identifiersOf(sel::items(toolbar.get())),
            (std::vector<std::string>{"A", "NSToolbarSpaceItem", "B"}));
  EXPECT_EQ(owner->asked,
            (std::vector<std::pair<std::string, BOOL>>{{"A", YES}, {"Missing", YES}, {"B", YES}}));

  owner->asked.clear();
  id palette = sel::_customizationPaletteItems(toolbar.get());
  EXPECT_EQ(identifiersOf(palette), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(owner->asked,
            (std::vector<std::pair<std::string, BOOL>>{{"A", NO}, {"B", NO}, {"C", NO}}));
  // Palette items are new ones, not the toolbar's.
  EXPECT_NE(sel::objectAtIndex(palette, 0), toolbar->itemList()[0].get());
}

TEST_F(Toolbar, RefreshValidatesEveryItemThroughItsTarget) {
  auto validator = rt::make<ItemValidator>();
  auto plain = control_tests::makeRecorder();
  auto deaf = rt::make<NSObject>();
  owner->itemTarget = validator.get();
  window->setToolbar(toolbar.get());
  window->orderFront(nil);
  NSToolbarItem* a = toolbar->itemList()[0].get();
  NSToolbarItem* b = toolbar->itemList()[2].get();
  sel::setTarget(b, plain);

  // An item is enabled by what its target's validateToolbarItem: says, else by whether its
  // target answers the action at all.
  struct Case {
    const char* name;
    BOOL validatorSays;
    id bTarget;
    BOOL aEnabled, bEnabled;
  };
  const Case cases[] = {
      {"validator refuses, b's target answers", NO, plain.get(), NO, YES},
      {"validator allows, b's target is deaf", YES, deaf.get(), YES, NO},
      {"validator refuses, b has no target", NO, nil, NO, NO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    validator->enable = c.validatorSays;
    b->setTarget(c.bTarget);
    // The refresh that follows every event.
    NSApplication::shared()->updateWindows();
    EXPECT_EQ(a->isEnabled(), c.aEnabled);
    EXPECT_EQ(b->isEnabled(), c.bEnabled);
  }
}

TEST_F(Toolbar, ClickOnTheViewAndChoiceOfTheMenuFormSendTheItemsAction) {
  auto target = control_tests::makeRecorder();
  auto item = rt::make<NSToolbarItem>(sel::initWithItemIdentifier, "Deferred"_ns);
  auto button = control_tests::makeView<NSButton>(NSMakeRect(0, 0, 42, 25));
  // The view is set before the target and action, which the item still passes on to it.
  sel::setView(item, button);
  control_tests::target(item, target);

  UIDriver::clickToolbarItem(item.get());
  ASSERT_EQ(target->senders.size(), 1u);
  EXPECT_EQ(target->senders[0], button.get());

  // Without a menu form of its own the item stands in for itself.
  UIDriver::chooseMenuForm(item.get());
  ASSERT_EQ(target->senders.size(), 2u);
  EXPECT_EQ(target->senders[1], item.get());

  auto menuForm = rt::make<NSMenuItem>(sel::initWithTitle_action_keyEquivalent, "Deferred"_ns,
                                       control_tests::clicked.sel(), ""_ns);
  menuForm->setTarget(target.get());
  item->setMenuFormRepresentation(menuForm.get());
  UIDriver::chooseMenuForm(item.get());
  ASSERT_EQ(target->senders.size(), 3u);
  EXPECT_EQ(target->senders[2], menuForm.get());

  // A disabled item sends nothing, by click or by menu.
  item->setEnabled(NO);
  UIDriver::clickToolbarItem(item.get());
  UIDriver::chooseMenuForm(item.get());
  EXPECT_EQ(target->senders.size(), 3u);
}

}  // namespace

DEFERRO_IMPLEMENT(ItemValidator, ControlActionRecorder) {
  c.method<&ItemValidator::validateToolbarItem>(sel::validateToolbarItem);
}
DEFERRO_IMPLEMENT(ToolbarOwner, NSObject) {
  c.method<&ToolbarOwner::defaults>(sel::toolbarDefaultItemIdentifiers)
      .method<&ToolbarOwner::allowed>(sel::toolbarAllowedItemIdentifiers)
      .method<&ToolbarOwner::item>(sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar);
}
