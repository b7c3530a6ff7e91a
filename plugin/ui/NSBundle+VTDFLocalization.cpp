#include "plugin/ui/NSBundle+VTDFLocalization.h"

#include <string>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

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
  return object && cls && rt::msg<BOOL>(object, "isKindOfClass:"_sel, cls);
}

// A getter sent only to an object that has it: a missing method leaves things as they are.
id get(id object, SEL getter) { return answers(object, getter) ? rt::msg<id>(object, getter) : nil; }

void walk(Class self, id object, id table) {
  rt::msg<void>(self, "_vtdflocalizeStringsInObject:table:"_sel, object, table);
}

id translated(Class self, id text, id table) {
  return rt::msg<id>(self, "_vtdflocalizedStringForString:table:"_sel, text, table);
}

void localize(Class self, const char* property, id object, id table) {
  std::string selector = std::string("_vtdflocalize") + property + "OfObject:table:";
  rt::msg<void>(self, rt::selRegisterName(selector), object, table);
}

// The table of the nib `tableName` in the plug-in's bundle, when it is not the English one: an
// English table means the nib is in the user's language already.
bool hasTranslation(id bundle, id tableName) {
  id path = rt::msg<id>(bundle, "pathForResource:ofType:"_sel, tableName, "strings"_ns);
  if (!path) return false;
  id folder = rt::msg<id>(rt::msg<id>(path, "stringByDeletingLastPathComponent"_sel),
                          "lastPathComponent"_sel);
  return !rt::msg<BOOL>(folder, "isEqualToString:"_sel, "en.lproj"_ns);
}

id tableNameOf(id nibPath) {
  return rt::msg<id>(rt::msg<id>(nibPath, "lastPathComponent"_sel),
                     "stringByDeletingPathExtension"_sel);
}

rt::Ref<NSObject> nibAt(id path) {
  id url = rt::msg<id>(rt::lookUpClass("NSURL"), "fileURLWithPath:"_sel, path);
  id nib = rt::msg<id>(rt::lookUpClass("NSNib"), "alloc"_sel);
  return rt::adopt(rt::msg<id>(nib, "initWithContentsOfURL:"_sel, url));
}

BOOL loadNibNamed(Class self, SEL, id name, id owner) {
  id bundle = VTDFLocalizationBundle();
  id path = rt::msg<id>(bundle, "pathForResource:ofType:"_sel, name, "nib"_ns);
  id table = path ? tableNameOf(path) : nil;
  // After the exchange our own selector runs the platform's loader.
  if (!path || !hasTranslation(bundle, table))
    return rt::msg<BOOL>(self, "deferroLoadNibNamed:owner:"_sel, name, owner);
  rt::Ref<NSObject> nib = nibAt(path);
  id topLevelObjects = nil;
  BOOL loaded = rt::msg<BOOL>(nib.get(), "instantiateNibWithOwner:topLevelObjects:"_sel, owner,
                              &topLevelObjects);
  walk(self, topLevelObjects, table);
  return loaded;
}

BOOL loadNibFile(Class self, SEL, id path, id names, void* zone) {
  id bundle = VTDFLocalizationBundle();
  id table = tableNameOf(path);
  if (!hasTranslation(bundle, table))
    return rt::msg<BOOL>(self, "deferroLoadNibFile:externalNameTable:withZone:"_sel, path, names,
                         zone);
  rt::Ref<NSObject> nib = nibAt(path);
  id topLevelObjects = rt::msg<id>(names, "objectForKey:"_sel, NSNibTopLevelObjects);
  rt::Ref<NSObject> ownNames;
  if (!isKind(topLevelObjects, "NSArray")) {
    // The caller's table stays as it was; the copy collects the top-level objects.
    ownNames = names ? rt::adopt(rt::msg<id>(names, "mutableCopy"_sel))
                     : rt::adopt(rt::msg<id>(rt::lookUpClass("NSMutableDictionary"), "new"_sel));
    topLevelObjects = rt::msg<id>(rt::lookUpClass("NSMutableArray"), "array"_sel);
    rt::msg<void>(ownNames.get(), "setObject:forKey:"_sel, topLevelObjects, NSNibTopLevelObjects);
    names = ownNames.get();
  }
  BOOL loaded = rt::msg<BOOL>(nib.get(), "instantiateNibWithExternalNameTable:"_sel, names);
  walk(self, topLevelObjects, table);
  return loaded;
}

id localizedStringForString(Class, SEL, id text, id table) {
  if (!text || rt::msg<NSUInteger>(text, "length"_sel) == 0) return nil;
  id answer = rt::msg<id>(VTDFLocalizationBundle(), "localizedStringForKey:value:table:"_sel, text,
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
  rt::msg<void>(control, "bind:toObject:withKeyPath:options:"_sel, binding,
                rt::msg<id>(info, "objectForKey:"_sel, NSObservedObjectKey),
                rt::msg<id>(info, "objectForKey:"_sel, NSObservedKeyPathKey), options);
}

void localizeBindings(Class self, id control, id table) {
  id displayPattern = NSDisplayPatternValueBinding;
  id exposed = get(control, "exposedBindings"_sel);
  id info = rt::msg<id>(control, "infoForBinding:"_sel, displayPattern);
  if (rt::msg<BOOL>(exposed, "containsObject:"_sel, displayPattern) && info) {
    id options = rt::msg<id>(info, "objectForKey:"_sel, NSOptionsKey);
    id pattern = rt::msg<id>(options, "objectForKey:"_sel, NSDisplayPatternBindingOption);
    // Looked up as it stands, pattern as its own default: a pattern is never empty.
    id result = rt::msg<id>(VTDFLocalizationBundle(), "localizedStringForKey:value:table:"_sel,
                            pattern, pattern, table);
    auto changed = rt::adopt(rt::msg<id>(options, "mutableCopy"_sel));
    if (result)
      rt::msg<void>(changed.get(), "setObject:forKey:"_sel, result, NSDisplayPatternBindingOption);
    rebind(control, displayPattern, info, changed);
  }
  info = rt::msg<id>(control, "infoForBinding:"_sel, NSValueBinding);
  if (!info) return;
  id options = rt::msg<id>(info, "objectForKey:"_sel, NSOptionsKey);
  auto changed = rt::adopt(rt::msg<id>(options, "mutableCopy"_sel));
  for (id key : appkit::elementsOf(rt::msg<id>(options, "allKeys"_sel))) {
    id value = rt::msg<id>(options, "objectForKey:"_sel, key);
    if (!isKind(value, "NSString")) continue;
    if (id result = translated(self, value, table))
      rt::msg<void>(changed.get(), "setObject:forKey:"_sel, result, key);
  }
  rebind(control, NSValueBinding, info, changed);
}

void localizeMatrix(Class self, id matrix, id table) {
  id cells = get(matrix, "cells"_sel);
  walk(self, cells, table);
  for (id cell : appkit::elementsOf(cells)) {
    id tip = translated(self, rt::msg<id>(matrix, "toolTipForCell:"_sel, cell), table);
    if (tip) rt::msg<void>(matrix, "setToolTip:forCell:"_sel, tip, cell);
  }
}

void localizeSegments(Class self, id control, id table) {
  id cell = get(control, "cell"_sel);
  NSInteger count = rt::msg<NSInteger>(control, "segmentCount"_sel);
  for (NSInteger segment = 0; segment < count; ++segment) {
    if (id text = translated(self, rt::msg<id>(control, "labelForSegment:"_sel, segment), table))
      rt::msg<void>(control, "setLabel:forSegment:"_sel, text, segment);
    if (id tip = translated(self, rt::msg<id>(cell, "toolTipForSegment:"_sel, segment), table))
      rt::msg<void>(cell, "setToolTip:forSegment:"_sel, tip, segment);
    walk(self, rt::msg<id>(control, "menuForSegment:"_sel, segment), table);
  }
}

void localizeTable(Class self, id tableView, id table) {
  for (id column : appkit::elementsOf(get(tableView, "tableColumns"_sel))) {
    localize(self, "StringValue", get(column, "headerCell"_sel), table);
    if (id tip = translated(self, get(column, "headerToolTip"_sel), table))
      rt::msg<void>(column, "setHeaderToolTip:"_sel, tip);
  }
  NSInteger columns = rt::msg<NSInteger>(tableView, "numberOfColumns"_sel);
  NSInteger rows = rt::msg<NSInteger>(tableView, "numberOfRows"_sel);
  for (NSInteger column = 0; column < columns; ++column)
    for (NSInteger row = 0; row < rows; ++row)
      walk(self, rt::msg<id>(tableView, "preparedCellAtColumn:row:"_sel, column, row), table);
}

void localizeControl(Class self, id control, id table) {
  if (isKind(control, "NSTextField") || isKind(control, "NSPathControl"))
    localizeBindings(self, control, table);
  if (isKind(control, "NSButton")) {
    if (isKind(control, "NSPopUpButton"))
      walk(self, get(get(control, "menu"_sel), "itemArray"_sel), table);
    else
      walk(self, get(control, "cell"_sel), table);
  } else if (isKind(control, "NSMatrix")) {
    localizeMatrix(self, control, table);
  } else if (isKind(control, "NSSegmentedControl")) {
    localizeSegments(self, control, table);
  } else if (isKind(control, "NSTableView")) {
    localizeTable(self, control, table);
  } else {
    walk(self, get(control, "cell"_sel), table);
  }
}

void localizeView(Class self, id view, id table) {
  localize(self, "ToolTip", view, table);
  if (isKind(view, "NSBox"))
    localize(self, "Title", view, table);
  else if (isKind(view, "NSControl"))
    localizeControl(self, view, table);
  else if (isKind(view, "NSTabView"))
    walk(self, get(view, "tabViewItems"_sel), table);
  walk(self, get(view, "subviews"_sel), table);
}

// The first kind that matches decides; a token-field cell is also a text-field cell, so it is
// asked about first.
void localizeStringsInObject(Class self, SEL, id object, id table) {
  if (!object) return;
  if (isKind(object, "NSArray")) {
    for (id element : appkit::elementsOf(object)) walk(self, element, table);
  } else if (isKind(object, "NSCell") && !isKind(object, "NSActionCell")) {
  } else if (isKind(object, "NSButtonCell")) {
    if (rt::msg<NSUInteger>(object, "imagePosition"_sel) == 1) return;  // image only
    localize(self, "Title", object, table);
    localize(self, "StringValue", object, table);
    localize(self, "AlternateTitle", object, table);
  } else if (isKind(object, "NSTokenFieldCell")) {
    localize(self, "PlaceholderString", object, table);
  } else if (isKind(object, "NSTextFieldCell")) {
    localize(self, "StringValue", object, table);
    localize(self, "PlaceholderString", object, table);
  } else if (isKind(object, "NSActionCell")) {
    if (rt::msg<NSUInteger>(object, "type"_sel) != 1) return;  // not a text cell
    localize(self, "Title", object, table);
    localize(self, "StringValue", object, table);
  } else if (isKind(object, "NSMenu")) {
    localize(self, "Title", object, table);
    walk(self, get(object, "itemArray"_sel), table);
  } else if (isKind(object, "NSMenuItem")) {
    localize(self, "Title", object, table);
    localize(self, "ToolTip", object, table);
    walk(self, get(object, "submenu"_sel), table);
  } else if (isKind(object, "NSView")) {
    localizeView(self, object, table);
  } else if (isKind(object, "NSWindow")) {
    localize(self, "Title", object, table);
    walk(self, get(object, "contentView"_sel), table);
  } else if (isKind(object, "NSTabViewItem")) {
    localize(self, "Label", object, table);
    walk(self, get(object, "view"_sel), table);
  } else if (isKind(object, "NSTableColumn")) {
    localize(self, "Title", get(object, "headerCell"_sel), table);
  }
}

Class bundleClass() { return rt::lookUpClass("NSBundle"); }

const rt::CategoryRegistration localization(&bundleClass, [](rt::CategoryBuilder& c) {
  c.classMethod<&loadNibNamed>("deferroLoadNibNamed:owner:")
      .classMethod<&loadNibFile>("deferroLoadNibFile:externalNameTable:withZone:")
      .classMethod<&localizeStringsInObject>("_vtdflocalizeStringsInObject:table:")
      .classMethod<&localizedStringForString>("_vtdflocalizedStringForString:table:")
      .classMethod<&localizeProperty<title, setTitle>>("_vtdflocalizeTitleOfObject:table:")
      .classMethod<&localizeProperty<alternateTitle, setAlternateTitle>>(
          "_vtdflocalizeAlternateTitleOfObject:table:")
      .classMethod<&localizeProperty<stringValue, setStringValue>>(
          "_vtdflocalizeStringValueOfObject:table:")
      .classMethod<&localizeProperty<placeholderString, setPlaceholderString>>(
          "_vtdflocalizePlaceholderStringOfObject:table:")
      .classMethod<&localizeProperty<toolTip, setToolTip>>("_vtdflocalizeToolTipOfObject:table:")
      .classMethod<&localizeProperty<label, setLabel>>("_vtdflocalizeLabelOfObject:table:");
});

}  // namespace

id VTDFLocalizationBundle() {
  if (id bundle = localizationBundleOverride().get()) return bundle;
  Class principal = rt::lookUpClass("VTDFBundle");
  if (!principal) return nil;
  return rt::msg<id>(bundleClass(), "bundleForClass:"_sel, principal);
}

void VTDFSetLocalizationBundle(id bundle) { localizationBundleOverride() = bundle; }
