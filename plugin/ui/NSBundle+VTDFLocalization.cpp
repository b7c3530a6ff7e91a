#include <string>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTableColumn.h"
#include "platform/appkit/NSTableView.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/runtime/NSObject.h"
#include "platform/runtime/Objc.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

namespace {

rt::Ref<NSObject>& localizationBundleOverride() {
  static auto* bundle = new rt::Ref<NSObject>();
  return *bundle;
}

// What a lookup answers when the table has no entry: compared by identity, so that a
// translation that happens to read the same is still told apart.
NSString* notFoundSentinel() { return "I AM THE DEFAULT VALUE"_ns; }

using appkit::answers;

bool isKind(id object, const char* className) {
  Class cls = rt::lookUpClass(className);
  return object && cls && sel::isKindOfClass(object, cls);
}

// A getter sent only to an object that has it: a missing method leaves things as they are.
id get(id object, SEL getter) { return answers(object, getter) ? rt::msg<id>(object, getter) : nil; }

void walk(Class self, id object, id table) {
  sel::_vtdflocalizeStringsInObject_table(self, object, table);
}

id translated(Class self, id text, id table) {
  return sel::_vtdflocalizedStringForString_table(self, text, table);
}

void localize(Class self, const char* property, id object, id table) {
  std::string selector = std::string("_vtdflocalize") + property + "OfObject:table:";
  rt::msg<void>(self, rt::selRegisterName(selector), object, table);
}

// The table of the nib `tableName` in the plug-in's bundle, when it is not the English one: an
// English table means the nib is in the user's language already.
bool hasTranslation(id bundle, id tableName) {
  id path = sel::pathForResource_ofType(bundle, tableName, "strings"_ns);
  if (!path) return false;
  id folder = sel::lastPathComponent(sel::stringByDeletingLastPathComponent(path));
  return !sel::isEqualToString(folder, "en.lproj"_ns);
}

id tableNameOf(id nibPath) {
  return sel::stringByDeletingPathExtension(sel::lastPathComponent(nibPath));
}

rt::Ref<NSObject> nibAt(id path) {
  id url = sel::fileURLWithPath(rt::lookUpClass("NSURL"), path);
  id nib = sel::alloc(rt::lookUpClass("NSNib"));
  return rt::adopt(sel::initWithContentsOfURL(nib, url));
}

BOOL loadNibNamed(Class self, SEL, id name, id owner) {
  id bundle = VTDFLocalizationBundle();
  id path = sel::pathForResource_ofType(bundle, name, "nib"_ns);
  id table = path ? tableNameOf(path) : nil;
  // After the exchange our own selector runs the platform's loader.
  if (!path || !hasTranslation(bundle, table))
    return sel::deferroLoadNibNamed_owner(self, name, owner);
  rt::Ref<NSObject> nib = nibAt(path);
  id topLevelObjects = nil;
  BOOL loaded = sel::instantiateNibWithOwner_topLevelObjects(nib.get(), owner, &topLevelObjects);
  walk(self, topLevelObjects, table);
  return loaded;
}

BOOL loadNibFile(Class self, SEL, id path, id names, void* zone) {
  id bundle = VTDFLocalizationBundle();
  id table = tableNameOf(path);
  if (!hasTranslation(bundle, table))
    return sel::deferroLoadNibFile_externalNameTable_withZone(self, path, names, zone);
  rt::Ref<NSObject> nib = nibAt(path);
  id topLevelObjects = sel::objectForKey(names, NSNibTopLevelObjects);
  rt::Ref<NSObject> ownNames;
  if (!isKind(topLevelObjects, "NSArray")) {
    // The caller's table stays as it was; the copy collects the top-level objects.
    ownNames = names ? rt::adopt(sel::mutableCopy(names))
                     : rt::adopt(sel::new_(rt::lookUpClass("NSMutableDictionary")));
    topLevelObjects = sel::array(rt::lookUpClass("NSMutableArray"));
    sel::setObject_forKey(ownNames.get(), topLevelObjects, NSNibTopLevelObjects);
    names = ownNames.get();
  }
  BOOL loaded = sel::instantiateNibWithExternalNameTable(nib.get(), names);
  walk(self, topLevelObjects, table);
  return loaded;
}

id localizedStringForString(Class, SEL, id text, id table) {
  if (!text || sel::length(text) == 0) return nil;
  id answer = sel::localizedStringForKey_value_table(VTDFLocalizationBundle(), text,
                                                     notFoundSentinel(), table);
  return answer == notFoundSentinel() ? text : answer;
}

// Every text goes through its setter, translated or not; only a missing or empty one does not.
template <const char* Getter, const char* Setter>
void localizeProperty(Class self, SEL, id object, id table) {
  static const SEL getter = rt::selRegisterName(Getter);
  static const SEL setter = rt::selRegisterName(Setter);
  if (!answers(object, setter)) return;
  id result = translated(self, get(object, getter), table);
  if (result) rt::msg<void>(object, setter, result);
}

constexpr char title[] = "title", setTitle[] = "setTitle:";
constexpr char alternateTitle[] = "alternateTitle", setAlternateTitle[] = "setAlternateTitle:";
constexpr char stringValue[] = "stringValue", setStringValue[] = "setStringValue:";
constexpr char placeholderString[] = "placeholderString",
               setPlaceholderString[] = "setPlaceholderString:";
constexpr char toolTip[] = "toolTip", setToolTip[] = "setToolTip:";
constexpr char label[] = "label", setLabel[] = "setLabel:";

// The same observed object and key path, with the options given.
void rebind(id control, id binding, id info, id options) {
  sel::bind_toObject_withKeyPath_options(control, binding,
                                         sel::objectForKey(info, NSObservedObjectKey),
                                         sel::objectForKey(info, NSObservedKeyPathKey), options);
}

void localizeBindings(Class self, id control, id table) {
  id displayPattern = NSDisplayPatternValueBinding;
  id exposed = get(control, sel::exposedBindings.sel());
  id info = sel::infoForBinding(control, displayPattern);
  if (sel::containsObject(exposed, displayPattern) && info) {
    id options = sel::objectForKey(info, NSOptionsKey);
    id pattern = sel::objectForKey(options, NSDisplayPatternBindingOption);
    // Looked up as it stands, pattern as its own default: a pattern is never empty.
    id result =
        sel::localizedStringForKey_value_table(VTDFLocalizationBundle(), pattern, pattern, table);
    auto changed = rt::adopt(sel::mutableCopy(options));
    if (result) sel::setObject_forKey(changed.get(), result, NSDisplayPatternBindingOption);
    rebind(control, displayPattern, info, changed);
  }
  info = sel::infoForBinding(control, NSValueBinding);
  if (!info) return;
  id options = sel::objectForKey(info, NSOptionsKey);
  auto changed = rt::adopt(sel::mutableCopy(options));
  for (id key : appkit::elementsOf(sel::allKeys(options))) {
    id value = sel::objectForKey(options, key);
    if (!isKind(value, "NSString")) continue;
    if (id result = translated(self, value, table))
      sel::setObject_forKey(changed.get(), result, key);
  }
  rebind(control, NSValueBinding, info, changed);
}

void localizeMatrix(Class self, id matrix, id table) {
  id cells = get(matrix, sel::cells.sel());
  walk(self, cells, table);
  for (id cell : appkit::elementsOf(cells)) {
    id tip = translated(self, sel::toolTipForCell(matrix, cell), table);
    if (tip) sel::setToolTip_forCell(matrix, tip, cell);
  }
}

void localizeSegments(Class self, id control, id table) {
  id cell = get(control, sel::cell.sel());
  NSInteger count = sel::segmentCount(control);
  for (NSInteger segment = 0; segment < count; ++segment) {
    if (id text = translated(self, sel::labelForSegment(control, segment), table))
      sel::setLabel_forSegment(control, text, segment);
    if (id tip = translated(self, sel::toolTipForSegment(cell, segment), table))
      sel::setToolTip_forSegment(cell, tip, segment);
    walk(self, sel::menuForSegment(control, segment), table);
  }
}

void localizeTable(Class self, id tableView, id table) {
  for (id column : appkit::elementsOf(get(tableView, sel::tableColumns.sel()))) {
    localize(self, "StringValue", get(column, sel::headerCell.sel()), table);
    if (id tip = translated(self, get(column, sel::headerToolTip.sel()), table))
      sel::setHeaderToolTip(column, tip);
  }
  NSInteger columns = sel::numberOfColumns(tableView);
  NSInteger rows = sel::numberOfRows(tableView);
  for (NSInteger column = 0; column < columns; ++column)
    for (NSInteger row = 0; row < rows; ++row)
      walk(self, sel::preparedCellAtColumn_row(tableView, column, row), table);
}

void localizeControl(Class self, id control, id table) {
  if (isKind(control, "NSTextField") || isKind(control, "NSPathControl"))
    localizeBindings(self, control, table);
  if (isKind(control, "NSButton")) {
    if (isKind(control, "NSPopUpButton"))
      walk(self, get(get(control, sel::menu.sel()), sel::itemArray.sel()), table);
    else
      walk(self, get(control, sel::cell.sel()), table);
  } else if (isKind(control, "NSMatrix")) {
    localizeMatrix(self, control, table);
  } else if (isKind(control, "NSSegmentedControl")) {
    localizeSegments(self, control, table);
  } else if (isKind(control, "NSTableView")) {
    localizeTable(self, control, table);
  } else {
    walk(self, get(control, sel::cell.sel()), table);
  }
}

void localizeView(Class self, id view, id table) {
  localize(self, "ToolTip", view, table);
  if (isKind(view, "NSBox"))
    localize(self, "Title", view, table);
  else if (isKind(view, "NSControl"))
    localizeControl(self, view, table);
  else if (isKind(view, "NSTabView"))
    walk(self, get(view, sel::tabViewItems.sel()), table);
  walk(self, get(view, sel::subviews.sel()), table);
}

// The first kind that matches decides; a token-field cell is also a text-field cell, so it is
// asked about first.
void localizeStringsInObject(Class self, SEL, id object, id table) {
  if (!object) return;
  if (isKind(object, "NSArray")) {
    for (id element : appkit::elementsOf(object)) walk(self, element, table);
  } else if (isKind(object, "NSCell") && !isKind(object, "NSActionCell")) {
  } else if (isKind(object, "NSButtonCell")) {
    if (rt::msg<NSUInteger>(object, sel::imagePosition.sel()) == 1) return;  // image only
    localize(self, "Title", object, table);
    localize(self, "StringValue", object, table);
    localize(self, "AlternateTitle", object, table);
  } else if (isKind(object, "NSTokenFieldCell")) {
    localize(self, "PlaceholderString", object, table);
  } else if (isKind(object, "NSTextFieldCell")) {
    localize(self, "StringValue", object, table);
    localize(self, "PlaceholderString", object, table);
  } else if (isKind(object, "NSActionCell")) {
    if (rt::msg<NSUInteger>(object, sel::type.sel()) != 1) return;  // not a text cell
    localize(self, "Title", object, table);
    localize(self, "StringValue", object, table);
  } else if (isKind(object, "NSMenu")) {
    localize(self, "Title", object, table);
    walk(self, get(object, sel::itemArray.sel()), table);
  } else if (isKind(object, "NSMenuItem")) {
    localize(self, "Title", object, table);
    localize(self, "ToolTip", object, table);
    walk(self, get(object, sel::submenu.sel()), table);
  } else if (isKind(object, "NSView")) {
    localizeView(self, object, table);
  } else if (isKind(object, "NSWindow")) {
    localize(self, "Title", object, table);
    walk(self, get(object, sel::contentView.sel()), table);
  } else if (isKind(object, "NSTabViewItem")) {
    localize(self, "Label", object, table);
    walk(self, get(object, sel::view.sel()), table);
  } else if (isKind(object, "NSTableColumn")) {
    localize(self, "Title", get(object, sel::headerCell.sel()), table);
  }
}

Class bundleClass() { return rt::lookUpClass("NSBundle"); }

const rt::CategoryRegistration localization(&bundleClass, [](rt::CategoryBuilder& c) {
  c.classMethod<&loadNibNamed>(sel::deferroLoadNibNamed_owner)
      .classMethod<&loadNibFile>(sel::deferroLoadNibFile_externalNameTable_withZone)
      .classMethod<&localizeStringsInObject>(sel::_vtdflocalizeStringsInObject_table)
      .classMethod<&localizedStringForString>(sel::_vtdflocalizedStringForString_table)
      .classMethod<&localizeProperty<title, setTitle>>(sel::_vtdflocalizeTitleOfObject_table)
      .classMethod<&localizeProperty<alternateTitle, setAlternateTitle>>(
          "_vtdflocalizeAlternateTitleOfObject:table:")
      .classMethod<&localizeProperty<stringValue, setStringValue>>(
          "_vtdflocalizeStringValueOfObject:table:")
      .classMethod<&localizeProperty<placeholderString, setPlaceholderString>>(
          "_vtdflocalizePlaceholderStringOfObject:table:")
      .classMethod<&localizeProperty<toolTip, setToolTip>>(sel::_vtdflocalizeToolTipOfObject_table)
      .classMethod<&localizeProperty<label, setLabel>>(sel::_vtdflocalizeLabelOfObject_table);
});

}  // namespace

id VTDFLocalizationBundle() {
  if (id bundle = localizationBundleOverride().get()) return bundle;
  Class principal = rt::lookUpClass("VTDFBundle");
  if (!principal) return nil;
  return sel::bundleForClass(bundleClass(), principal);
}

void VTDFSetLocalizationBundle(id bundle) { localizationBundleOverride() = bundle; }
