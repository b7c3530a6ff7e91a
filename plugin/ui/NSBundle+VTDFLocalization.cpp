/*
 * Translates nib interfaces while they load, using strings tables from the plug-in's bundle. Two
 * hooks on NSBundle's nib loading pass a nib without a non-English table on to the host's loader;
 * any other they instantiate themselves, then send its top-level objects down a recursive walk.
 * The walk chooses a routine by the object's kind and puts translated texts back through setters
 * or by binding again, with the nib's table name handed along throughout. The bundle is shared
 * state: an override when one is set, otherwise the bundle of the principal class.
 */
#include "plugin/ui/NSBundle+VTDFLocalization.h"

#include <atomic>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSActionCell.h"
#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPathControl.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTabViewItem.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTableView.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSTokenFieldCell.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/runtime/Objc.h"

namespace {

// Held through a pointer that is never deleted, so no destructor releases the bundle while the
// process exits. The reference lets the setter at the end of the file replace it.
rt::Ref<NSObject>& localizationBundleOverride() {
  static auto* bundle = new rt::Ref<NSObject>();
  return *bundle;
}

// What a lookup answers when the table has no entry: compared by identity, so that a
// translation that happens to read the same is still told apart.
NSString* notFoundSentinel() {
  return "I AM THE DEFAULT VALUE"_ns;
}

// Asked by message, so that a host class that poses as another kind is taken at its word.
template <class T>
bool isKind(id object) {
  return object && sel::isKindOfClass(object, T::classObject());
}

// A getter sent only to an object that has it: a missing method leaves things as they are.
template <rt::SelectorLiteral Name, class R>
R get(id object, rt::Selector<Name, R()> getter) {
  return getter.isAnsweredBy(object) ? getter(object) : nullptr;
}

// Goes by message to the registered class method, not by a direct call, so nested objects take the
// same entry point as top-level ones.
void walk(Class self, id object, id table) {
  sel::_vtdflocalizeStringsInObject_table(self, object, table);
}

// A nil answer means there was no text to translate, and callers then leave the object alone.
id translated(Class self, id text, id table) {
  return sel::_vtdflocalizedStringForString_table(self, text, table);
}

// The table of the nib `tableName` in the plug-in's bundle, when it is not the English one: an
// English table means the nib is in the user's language already.
bool hasTranslation(id bundle, NSString* tableName) {
  // A path ending in "de.lproj/Dialog.strings" has the folder "de.lproj" and counts; one in
  // "en.lproj" does not. The test is only for the English folder's name, so a table outside any
  // language folder counts as a translation too.
  NSString* path = sel::pathForResource_ofType(bundle, tableName, "strings"_ns);
  if (!path) return false;
  NSString* languageFolder = sel::stringByDeletingLastPathComponent(path);
  NSString* language = sel::lastPathComponent(languageFolder);
  return !sel::isEqualToString(language, "en.lproj"_ns);
}

// A nib's strings table has the nib's base name.
NSString* tableNameOf(NSString* nibPath) {
  // "Resources/Dialog.nib" becomes "Dialog.nib" and then "Dialog".
  NSString* fileName = sel::lastPathComponent(nibPath);
  return sel::stringByDeletingPathExtension(fileName);
}

rt::Ref<NSNib> nibAt(NSString* path) {
  id url = sel::fileURLWithPath(NSURL::classObject(), path);
  return rt::make<NSNib>(sel::initWithContentsOfURL, url);
}

// Handles only nibs found in the plug-in's bundle with a non-English table; the rest reach the
// original loader with their arguments unchanged.
BOOL loadNibNamed(Class self, SEL, NSString* name, id owner) {
  id bundle = VTDFLocalizationBundle();
  NSString* path = sel::pathForResource_ofType(bundle, name, "nib"_ns);
  NSString* table = path ? tableNameOf(path) : nil;
  if (!path || !hasTranslation(bundle, table))
    return sel::loadNibNamedHook.original(self, name, owner);
  rt::Ref<NSNib> nib = nibAt(path);
  // Stays nil unless instantiation fills it in; the walk returns at once for nil, so a failed load
  // needs no test of its own.
  id topLevelObjects = nil;
  BOOL loaded = sel::instantiateNibWithOwner_topLevelObjects(nib, owner, &topLevelObjects);
  walk(self, topLevelObjects, table);
  return loaded;
}

// The path names the nib to load, while its base name alone selects the table in the plug-in's
// bundle. The zone matters only to the original loader, as the NSNib call takes none.
BOOL loadNibFile(Class self, SEL, NSString* path, NSDictionary* names, void* zone) {
  id bundle = VTDFLocalizationBundle();
  NSString* table = tableNameOf(path);
  if (!hasTranslation(bundle, table)) return sel::loadNibFileHook.original(self, path, names, zone);
  rt::Ref<NSNib> nib = nibAt(path);
  // The walk needs the top-level objects, and a nib reports them only into an array that the name
  // table holds under this key. An array the caller supplied is used directly, so the caller still
  // receives its objects.
  id topLevelObjects = sel::objectForKey(names, NSNibTopLevelObjects);
  id namesToUse = names;
  rt::Ref<NSObject> ownNames;
  if (!isKind<NSArray>(topLevelObjects)) {
    // The caller's table stays as it was; the copy collects the top-level objects.
    if (names)
      ownNames = rt::adopt(sel::mutableCopy(names));
    else
      ownNames = rt::make<NSMutableDictionary>();
    // The name table retains this array, and ownNames keeps that table until the function ends, so
    // the array outlasts the walk below.
    topLevelObjects = sel::array(NSMutableArray::classObject());
    sel::setObject_forKey(ownNames, topLevelObjects, NSNibTopLevelObjects);
    namesToUse = ownNames.get();
  }
  BOOL loaded = sel::instantiateNibWithExternalNameTable(nib, namesToUse);
  // Has to follow instantiation, which is what fills the array.
  walk(self, topLevelObjects, table);
  return loaded;
}

// Gives nil for nil or empty text, the translation when the table has one, and otherwise the text
// itself. Callers can therefore take nil as "nothing to set".
id localizedStringForString(Class, SEL, id text, id table) {
  if (!text || sel::length(text) == 0) return nil;
  id answer = sel::localizedStringForKey_value_table(VTDFLocalizationBundle(), text,
                                                     notFoundSentinel(), table);
  return answer == notFoundSentinel() ? text : answer;
}

// Every text goes through its setter, translated or not; only a missing or empty one does not.
template <const auto& Getter, const auto& Setter>
void localizeProperty(Class self, SEL, id object, id table) {
  // An object without the setter is skipped. One without the getter ends the same way, because
  // get() answers nullptr and the lookup then gives nil.
  if (!Setter.isAnsweredBy(object)) return;
  id result = translated(self, get(object, Getter), table);
  if (result) Setter(object, result);
}

// The same observed object and key path, with the options given.
void rebind(id control, id binding, id info, id options) {
  id observed = sel::objectForKey(info, NSObservedObjectKey);
  id keyPath = sel::objectForKey(info, NSObservedKeyPathKey);
  sel::bind_toObject_withKeyPath_options(control, binding, observed, keyPath, options);
}

// A bound control takes its pattern and placeholders from the binding's options, so setting its
// text would not be enough. Each part copies the options, translates the copy and binds again to
// the same object and key path. The display pattern comes first, then the value binding.
void localizeBindings(Class self, id control, id table) {
  id displayPattern = NSDisplayPatternValueBinding;
  id exposed = get(control, sel::exposedBindings);
  id info = sel::infoForBinding(control, displayPattern);
  // A control that does not expose this binding, or has it unbound, goes straight on to the value
  // binding.
  if (sel::containsObject(exposed, displayPattern) && info) {
    id options = sel::objectForKey(info, NSOptionsKey);
    id pattern = sel::objectForKey(options, NSDisplayPatternBindingOption);
    // Looked up as it stands, pattern as its own default: a pattern is never empty.
    id result =
        sel::localizedStringForKey_value_table(VTDFLocalizationBundle(), pattern, pattern, table);
    // mutableCopy returns an owned object, which adopt takes over without a further retain.
    auto changed = rt::adopt(sel::mutableCopy(options));
    if (result) sel::setObject_forKey(changed, result, NSDisplayPatternBindingOption);
    rebind(control, displayPattern, info, changed);
  }
  info = sel::infoForBinding(control, NSValueBinding);
  if (!info) return;
  id options = sel::objectForKey(info, NSOptionsKey);
  auto changed = rt::adopt(sel::mutableCopy(options));
  // The keys come from the original options while changes go into the copy, so nothing is altered
  // while it is being enumerated.
  for (id key : appkit::elementsOf(sel::allKeys(options))) {
    id value = sel::objectForKey(options, key);
    // Options also hold numbers and other objects: a placeholder string is translated, a flag is
    // copied as it is.
    if (!isKind<NSString>(value)) continue;
    if (id result = translated(self, value, table)) sel::setObject_forKey(changed, result, key);
  }
  rebind(control, NSValueBinding, info, changed);
}

// The walk handles each cell's own texts. Tool tips of cells are kept by the matrix, not by the
// cells, so they are read and set through it.
void localizeMatrix(Class self, id matrix, id table) {
  id cells = get(matrix, sel::cells);
  walk(self, cells, table);
  for (id cell : appkit::elementsOf(cells)) {
    id tip = sel::toolTipForCell(matrix, cell);
    if (id translatedTip = translated(self, tip, table))
      sel::setToolTip_forCell(matrix, translatedTip, cell);
  }
}

// A segment's texts sit in two places: labels and menus are reached through the control, tool tips
// through its cell. A segment without a menu passes nil to the walk, which ignores it.
void localizeSegments(Class self, id control, id table) {
  id cell = get(control, sel::cell);
  NSInteger count = sel::segmentCount(control);
  for (NSInteger segment = 0; segment < count; ++segment) {
    if (id text = translated(self, sel::labelForSegment(control, segment), table))
      sel::setLabel_forSegment(control, text, segment);
    if (id tip = translated(self, sel::toolTipForSegment(cell, segment), table))
      sel::setToolTip_forSegment(cell, tip, segment);
    walk(self, sel::menuForSegment(control, segment), table);
  }
}

// Columns are handled first, for their header texts and header tool tips, then the cells of the
// rows.
void localizeTable(Class self, id tableView, id table) {
  for (id column : appkit::elementsOf(get(tableView, sel::tableColumns))) {
    sel::_vtdflocalizeStringValueOfObject_table(self, get(column, sel::headerCell), table);
    if (id tip = translated(self, get(column, sel::headerToolTip), table))
      sel::setHeaderToolTip(column, tip);
  }
  // Visits each pair of column and row, so 3 columns and 4 rows make 12 cells. A table that has no
  // rows yet gets only its headers translated.
  NSInteger columns = sel::numberOfColumns(tableView);
  NSInteger rows = sel::numberOfRows(tableView);
  for (NSInteger column = 0; column < columns; ++column)
    for (NSInteger row = 0; row < rows; ++row)
      walk(self, sel::preparedCellAtColumn_row(tableView, column, row), table);
}

// Bindings are handled before the cell, and only for text fields and path controls. A text field
// matches none of the special kinds below, so its cell is walked by the last branch.
void localizeControl(Class self, id control, id table) {
  if (isKind<NSTextField>(control) || isKind<NSPathControl>(control))
    localizeBindings(self, control, table);
  if (isKind<NSButton>(control)) {
    // A pop-up button is also an NSButton, so it has to be told apart in here. Its texts are its
    // menu items, which are walked in place of its cell.
    if (isKind<NSPopUpButton>(control)) {
      id menu = get(control, sel::menu);
      walk(self, get(menu, sel::itemArray), table);
    } else {
      walk(self, get(control, sel::cell), table);
    }
  } else if (isKind<NSMatrix>(control)) {
    localizeMatrix(self, control, table);
  } else if (isKind<NSSegmentedControl>(control)) {
    localizeSegments(self, control, table);
  } else if (isKind<NSTableView>(control)) {
    localizeTable(self, control, table);
  } else {
    walk(self, get(control, sel::cell), table);
  }
}

// The tool tip applies to any view, the middle part to boxes, controls or tab views, and the
// subviews are walked in every case.
void localizeView(Class self, id view, id table) {
  sel::_vtdflocalizeToolTipOfObject_table(self, view, table);
  if (isKind<NSBox>(view))
    sel::_vtdflocalizeTitleOfObject_table(self, view, table);
  else if (isKind<NSControl>(view))
    localizeControl(self, view, table);
  else if (isKind<NSTabView>(view))
    walk(self, get(view, sel::tabViewItems), table);
  // A tab view keeps only the selected tab's view among its subviews, which is why the items are
  // walked as well. That view is reached twice; on the second visit a text without an entry in the
  // table stays as it is.
  walk(self, get(view, sel::subviews), table);
}

// The first kind that matches decides; a token-field cell is also a text-field cell, so it is
// asked about first.
void localizeStringsInObject(Class self, SEL, id object, id table) {
  // Ends the recursion for missing menus, cells and views. The order of tests below matters:
  // button and text-field cells are action cells too, so the general action-cell branch has to
  // come after them. A cell that is no action cell is left untouched.
  if (!object) return;
  if (isKind<NSArray>(object)) {
    for (id element : appkit::elementsOf(object)) walk(self, element, table);
  } else if (isKind<NSCell>(object) && !isKind<NSActionCell>(object)) {
  } else if (isKind<NSButtonCell>(object)) {
    // A button that shows only its image has no visible title, so none of its texts are touched.
    if (sel::imagePosition(object) == NSImageOnly) return;
    sel::_vtdflocalizeTitleOfObject_table(self, object, table);
    sel::_vtdflocalizeStringValueOfObject_table(self, object, table);
    sel::_vtdflocalizeAlternateTitleOfObject_table(self, object, table);
  } else if (isKind<NSTokenFieldCell>(object)) {
    sel::_vtdflocalizePlaceholderStringOfObject_table(self, object, table);
  } else if (isKind<NSTextFieldCell>(object)) {
    sel::_vtdflocalizeStringValueOfObject_table(self, object, table);
    sel::_vtdflocalizePlaceholderStringOfObject_table(self, object, table);
  } else if (isKind<NSActionCell>(object)) {
    // Only a cell of text type is translated; an action cell showing an image, or nothing, is left
    // alone.
    if (sel::type(object) != NSTextCellType) return;
    sel::_vtdflocalizeTitleOfObject_table(self, object, table);
    sel::_vtdflocalizeStringValueOfObject_table(self, object, table);
  } else if (isKind<NSMenu>(object)) {
    sel::_vtdflocalizeTitleOfObject_table(self, object, table);
    // Menus and items call each other through the walk, item to submenu and submenu to its items,
    // so nesting of any depth is covered.
    walk(self, get(object, sel::itemArray), table);
  } else if (isKind<NSMenuItem>(object)) {
    sel::_vtdflocalizeTitleOfObject_table(self, object, table);
    sel::_vtdflocalizeToolTipOfObject_table(self, object, table);
    walk(self, get(object, sel::submenu), table);
  } else if (isKind<NSView>(object)) {
    localizeView(self, object, table);
  } else if (isKind<NSWindow>(object)) {
    // The content view leads to the rest of the window through localizeView's walk over subviews.
    sel::_vtdflocalizeTitleOfObject_table(self, object, table);
    walk(self, get(object, sel::contentView), table);
  } else if (isKind<NSTabViewItem>(object)) {
    sel::_vtdflocalizeLabelOfObject_table(self, object, table);
    walk(self, get(object, sel::view), table);
  } else if (isKind<NSTableColumn>(object)) {
    sel::_vtdflocalizeTitleOfObject_table(self, get(object, sel::headerCell), table);
  }
}

// The plug-in's principal class, once it exists: the bootstrap may define it after the first
// nib has loaded, so only a found class is kept.
Class principalClass() {
  // Threads that arrive together may both look the class up, but they find and store the same one,
  // so no lock is needed.
  static std::atomic<Class> found{nullptr};
  Class cls = found.load(std::memory_order_acquire);
  if (!cls) {
    cls = rt::lookUpClass("VTDFBundle");
    if (cls) found.store(cls, std::memory_order_release);
  }
  return cls;
}

}  // namespace

// The hooks sit on NSBundle itself, so nib loads of the host that use these two methods pass
// through them too. The _vtdflocalize methods must be registered here because the helpers above
// reach one another by message; the property ones are a single template filled with a getter and
// its setter.
DEFERRO_CATEGORY(NSBundle, VTVTDFLocalization) {
  c.classHook<&loadNibNamed>(sel::loadNibNamedHook)
      .classHook<&loadNibFile>(sel::loadNibFileHook)
      .classMethod<&localizeStringsInObject>(sel::_vtdflocalizeStringsInObject_table)
      .classMethod<&localizedStringForString>(sel::_vtdflocalizedStringForString_table)
      .classMethod<&localizeProperty<sel::title, sel::setTitle>>(
          sel::_vtdflocalizeTitleOfObject_table)
      .classMethod<&localizeProperty<sel::alternateTitle, sel::setAlternateTitle>>(
          sel::_vtdflocalizeAlternateTitleOfObject_table)
      .classMethod<&localizeProperty<sel::stringValue, sel::setStringValue>>(
          sel::_vtdflocalizeStringValueOfObject_table)
      .classMethod<&localizeProperty<sel::placeholderString, sel::setPlaceholderString>>(
          sel::_vtdflocalizePlaceholderStringOfObject_table)
      .classMethod<&localizeProperty<sel::toolTip, sel::setToolTip>>(
          sel::_vtdflocalizeToolTipOfObject_table)
      .classMethod<&localizeProperty<sel::label, sel::setLabel>>(
          sel::_vtdflocalizeLabelOfObject_table);
}

// Answers nil while there is neither an override nor a principal class. The nib hooks then find no
// table and leave loading to the host.
id VTDFLocalizationBundle() {
  if (id bundle = localizationBundleOverride().get()) return bundle;
  Class principal = principalClass();
  if (!principal) return nil;
  return sel::bundleForClass(NSBundle::classObject(), principal);
}

// Setting nil removes the override and brings back the principal class's bundle.
void VTDFSetLocalizationBundle(id bundle) {
  localizationBundleOverride() = bundle;
}
