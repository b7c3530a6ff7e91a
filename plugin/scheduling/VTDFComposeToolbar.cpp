#include "plugin/scheduling/VTDFComposeToolbar.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

NSString* const VTDFToolbarItemIdentifier = NSString::makeImmortal("Deferro");

namespace {

// The release whose toolbar belongs to the compose window controller, which hands the item's
// command to its compose view controller, and which has no notes windows to leave out.
constexpr NSInteger windowControllerVersion = 11;

// The item comes second, directly after the host's first default item.
constexpr NSUInteger itemIndex = 1;

constexpr NSRect buttonFrame = {{0, 0}, {42, 25}};

NSInteger hostVersion() {
  static const Class delegateClass = rt::lookUpClass("VTDeferroPluginDelegate");
  return sel::systemVersionMinor(delegateClass);
}

// A notes window's toolbar gets no item. The class is looked up by its plain name only.
bool isNotesEditor(id delegate) {
  if (hostVersion() == windowControllerVersion) return false;
  Class notes = rt::lookUpClass("NoteDocumentEditor");
  return notes && sel::isKindOfClass(delegate, notes);
}

// A fresh copy of the host's list with the item second; a list without entries gets it as its
// only one. The host's own list is never changed.
NSArray* withItem(NSArray* hostList, id delegate) {
  if (isNotesEditor(delegate)) return hostList;
  rt::Ref<NSMutableArray> list =
      hostList ? rt::cast<NSMutableArray>(rt::adopt(sel::mutableCopy(hostList)))
               : NSMutableArray::make();
  if (sel::count(list) < itemIndex)
    sel::addObject(list, VTDFToolbarItemIdentifier);
  else
    sel::insertObject_atIndex(list, VTDFToolbarItemIdentifier, itemIndex);
  return autoreleased(rt::Ref<NSArray>(list));
}

NSString* localized(NSString* text) {
  NSString* translation =
      sel::localizedStringForKey_value_table(VTDFLocalizationBundle(), text, text, nil);
  return translation ? translation : text;
}

// What carries deferro: for the release: the editor itself, or on 10.11 the window controller's
// compose view controller.
id commandTarget(id delegate) {
  if (hostVersion() == windowControllerVersion) return sel::contentViewController(delegate);
  return delegate;
}

// The image-only button that is the item's view; the item passes its target, action and enabled
// state on to it.
rt::Ref<NSButton> itemButton() {
  auto button = rt::make<NSButton>(sel::initWithFrame, buttonFrame);
  sel::setBezelStyle(button, NSTexturedRoundedBezelStyle);
  sel::setImagePosition(button, NSImageOnly);
  sel::setImage(button, sel::imageForResource(VTDFLocalizationBundle(), "TB_DeferroTemplate"_ns));
  sel::setImageScaling(sel::cell(button), NSImageScaleProportionallyDown);
  return button;
}

}  // namespace

NSArray* VTDFToolbarDefaultItemIdentifiers(id delegate, SEL, NSToolbar* toolbar) {
  return withItem(sel::toolbarDefaultItemIdentifiersHook.original(delegate, toolbar), delegate);
}

NSArray* VTDFToolbarAllowedItemIdentifiers(id delegate, SEL, NSToolbar* toolbar) {
  return withItem(sel::toolbarAllowedItemIdentifiersHook.original(delegate, toolbar), delegate);
}

// The same item for the toolbar and for its customisation palette.
NSToolbarItem* VTDFToolbarItemForItemIdentifier(id delegate, SEL, NSToolbar* toolbar,
                                                NSString* identifier, BOOL willBeInserted) {
  if (!sel::isEqualToString(identifier, VTDFToolbarItemIdentifier))
    return sel::toolbarItemForItemIdentifierHook.original(delegate, toolbar, identifier,
                                                          willBeInserted);
  Class itemClass = VTDFClassFromString("BorderlessToolbarItem"_ns);
  if (!itemClass) return nil;
  auto item = rt::adopt(sel::initWithItemIdentifier(sel::alloc(itemClass), identifier));
  NSString* label = localized("Deferro"_ns);
  sel::setLabel(item, label);
  sel::setPaletteLabel(item, label);
  sel::setToolTip(item, localized("Send this email later"_ns));
  sel::setView(item, itemButton());
  id target = commandTarget(delegate);
  sel::setTarget(item, target);
  sel::setAction(item, sel::deferro.sel());
  sel::setEnabled(item, YES);
  auto menuForm = rt::adopt(sel::initWithTitle_action_keyEquivalent(
      sel::alloc(NSMenuItem::classObject()), sel::label(item), sel::deferro.sel(), ""_ns));
  sel::setTarget(menuForm, target);
  sel::setMenuFormRepresentation(item, rt::cast<NSMenuItem>(menuForm));
  return rt::cast<NSToolbarItem>(rt::autoreleaseObject(item.leak()));
}

BOOL VTDFValidateToolbarItem(id validator, SEL, NSToolbarItem* item) {
  if (sel::isEqual(sel::itemIdentifier(item), VTDFToolbarItemIdentifier))
    return sel::_sendButtonShouldBeEnabled(validator);
  return sel::validateToolbarItemHook.original(validator, item);
}
