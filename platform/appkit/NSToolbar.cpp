/*
 * Keeps a toolbar's ordered items, which are built lazily from the delegate's default identifiers
 * and then changed by index. Reading, inserting and removing go through loadItems first, so an
 * index refers to the loaded list. Every item comes from makeItem, for the toolbar as well as for
 * the palette, but only those meant for the toolbar get a pointer back to it. That pointer is not
 * owning, so it is cleared when an item is removed or the toolbar is destroyed.
 */
#include "platform/appkit/NSToolbar.h"

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

NSString* const NSToolbarSpaceItemIdentifier = NSString::makeImmortal("NSToolbarSpaceItem");
NSString* const NSToolbarFlexibleSpaceItemIdentifier =
    NSString::makeImmortal("NSToolbarFlexibleSpaceItem");
NSString* const NSToolbarSeparatorItemIdentifier = NSString::makeImmortal("NSToolbarSeparatorItem");

namespace {

// Compares with isEqual, so a different string object with the same text also counts as standard.
BOOL isStandardIdentifier(id identifier) {
  for (id standard : {NSToolbarSpaceItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
                      NSToolbarSeparatorItemIdentifier})
    if (sel::isEqual(standard, identifier)) return YES;
  return NO;
}

}  // namespace

// Items may be held elsewhere and outlive the toolbar, so their back pointers must not be left
// dangling.
NSToolbar::~NSToolbar() {
  for (const auto& item : items_) item->setToolbar(nullptr);
}

// Sent as a message, so a subclass that overrides initWithIdentifier: is initialised through its
// own version.
id NSToolbar::init() {
  return sel::initWithIdentifier(this, nil);
}

id NSToolbar::initWithIdentifier(id identifier) {
  identifier_ = appkit::copied(identifier ? identifier : ""_ns);
  return this;
}

// Attaching a window triggers loading. Without a delegate at that time nothing is marked as
// loaded, and a later request for the items tries again.
void NSToolbar::setWindow(NSWindow* window) {
  window_ = window;
  if (window) loadItems();
}

// A delegate that does not implement the question counts as offering no identifiers.
std::vector<id> NSToolbar::identifiersFromDelegate(SEL question) {
  if (!appkit::answers(delegate_, question)) return {};
  return appkit::elementsOf(rt::msg<id>(delegate_, question, static_cast<id>(this)));
}

rt::Ref<NSToolbarItem> NSToolbar::makeItem(id identifier, BOOL willBeInserted) {
  rt::Ref<NSToolbarItem> item;
  // Standard identifiers are handled first, so the delegate is not asked for them and they work
  // without its factory method.
  if (isStandardIdentifier(identifier)) {
    item = rt::make<NSToolbarItem>(sel::initWithItemIdentifier, identifier);
  } else {
    const auto& factory = sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar;
    if (!factory.isAnsweredBy(delegate_)) return nullptr;
    item = factory(delegate_, this, identifier, willBeInserted);
  }
  // A palette item is only an offer, so its toolbar stays null.
  if (item && willBeInserted) item->setToolbar(this);
  return item;
}

// An identifier the delegate makes no item for leaves no gap.
void NSToolbar::loadItems() {
  if (loaded_ || !delegate_) return;
  // Set before the delegate is called: if it asks for the toolbar's items while making one, the
  // nested call returns instead of loading a second time. A delegate set after this point does not
  // cause a reload.
  loaded_ = YES;
  for (id identifier : identifiersFromDelegate(sel::toolbarDefaultItemIdentifiers.sel()))
    if (auto item = makeItem(identifier, YES)) items_.push_back(item);
}

const std::vector<rt::Ref<NSToolbarItem>>& NSToolbar::itemList() {
  loadItems();
  return items_;
}

id NSToolbar::items() {
  return appkit::arrayOf(itemList());
}

id NSToolbar::visibleItems() {
  // A hidden toolbar answers with an empty array and does not trigger loading.
  if (!visible_) return appkit::arrayOf(std::vector<id>{});
  return items();
}

void NSToolbar::insertItemWithItemIdentifier(id identifier, NSInteger index) {
  loadItems();
  // An index equal to the size is allowed and appends: with three items, 0 to 3 are valid. The
  // size is cast to signed so that the comparison is not made unsigned.
  if (index < 0 || index > static_cast<NSInteger>(items_.size())) {
    rt::reportFault("-[NSToolbar insertItemWithItemIdentifier:atIndex:]: index " +
                    std::to_string(index) + " beyond bounds");
    return;
  }
  if (auto item = makeItem(identifier, YES)) items_.insert(items_.begin() + index, item);
}

void NSToolbar::removeItemAtIndex(NSInteger index) {
  loadItems();
  // Here the index must name an existing item, so with three items only 0 to 2 are valid.
  if (index < 0 || index >= static_cast<NSInteger>(items_.size())) {
    rt::reportFault("-[NSToolbar removeItemAtIndex:]: index " + std::to_string(index) +
                    " beyond bounds");
    return;
  }
  // Must come before the erase, which drops the toolbar's reference and may destroy the item.
  items_[index]->setToolbar(nullptr);
  items_.erase(items_.begin() + index);
}

void NSToolbar::validateVisibleItems() {
  if (!visible_) return;
  // A copy, so that an item's validation may change the toolbar.
  std::vector<rt::Ref<NSToolbarItem>> items = itemList();
  // The copied references also keep an item alive if its validation removes it from the toolbar.
  for (const auto& item : items) sel::validate(item.get());
}

id NSToolbar::customizationPaletteItems() {
  std::vector<rt::Ref<NSToolbarItem>> palette;
  for (id identifier : identifiersFromDelegate(sel::toolbarAllowedItemIdentifiers.sel()))
    if (auto item = makeItem(identifier, NO)) palette.push_back(item);
  return appkit::arrayOf(palette);
}

// setWindow is reachable by message only as _setWindow:, while itemList and window have no
// selector here and serve C++ callers.
DEFERRO_IMPLEMENT(NSToolbar, NSObject) {
  c.method<&NSToolbar::init>(sel::init)
      .method<&NSToolbar::initWithIdentifier>(sel::initWithIdentifier)
      .method<&NSToolbar::identifier>(sel::identifier)
      .method<&NSToolbar::delegate>(sel::delegate)
      .method<&NSToolbar::setDelegate>(sel::setDelegate)
      .method<&NSToolbar::displayMode>(sel::displayMode)
      .method<&NSToolbar::setDisplayMode>(sel::setDisplayMode)
      .method<&NSToolbar::isVisible>(sel::isVisible)
      .method<&NSToolbar::setVisible>(sel::setVisible)
      .method<&NSToolbar::allowsUserCustomization>(sel::allowsUserCustomization)
      .method<&NSToolbar::setAllowsUserCustomization>(sel::setAllowsUserCustomization)
      .method<&NSToolbar::setWindow>(sel::_setWindow)
      .method<&NSToolbar::items>(sel::items)
      .method<&NSToolbar::visibleItems>(sel::visibleItems)
      .method<&NSToolbar::insertItemWithItemIdentifier>(sel::insertItemWithItemIdentifier_atIndex)
      .method<&NSToolbar::removeItemAtIndex>(sel::removeItemAtIndex)
      .method<&NSToolbar::validateVisibleItems>(sel::validateVisibleItems)
      .method<&NSToolbar::customizationPaletteItems>(sel::_customizationPaletteItems);
}
