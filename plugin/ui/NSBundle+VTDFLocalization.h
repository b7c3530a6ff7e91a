// The plug-in's nib loading: nibs of the plug-in are built once in English and translated as
// they load, object by object, from the plug-in's per-nib strings tables. Everything below is
// added to the class side of NSBundle (category VTDFLocalization) when the plug-in loads.
#pragma once

#include "platform/runtime/Messaging.h"
#include "platform/runtime/Types.h"

struct NSDictionary;
struct NSString;

// The bundle whose strings tables translate the nibs: the bundle of the principal class
// VTDFBundle, or the one given to VTDFSetLocalizationBundle.
id VTDFLocalizationBundle();

// For a host without the principal class yet (tests): the bundle to use instead; nil goes back
// to the principal class's bundle.
void VTDFSetLocalizationBundle(id bundle);

namespace sel {

// The bundle's two nib loaders. Once exchanged, they translate a nib of the plug-in when the
// user's language has a table for it, and pass every other load on to the platform's loader.
inline constexpr rt::Hook<"loadNibNamed:owner:", "deferroLoadNibNamed:owner:", BOOL(NSString*, id)>
    loadNibNamedHook;
inline constexpr rt::Hook<"loadNibFile:externalNameTable:withZone:",
                          "deferroLoadNibFile:externalNameTable:withZone:",
                          BOOL(NSString*, NSDictionary*, void*)>
    loadNibFileHook;

// The walk over an object and what it contains.
inline constexpr rt::Selector<"_vtdflocalizeStringsInObject:table:", void(id, NSString*)>
    _vtdflocalizeStringsInObject_table;
// One text: its translation, or the text itself when the table has none; nil for nil or "".
inline constexpr rt::Selector<"_vtdflocalizedStringForString:table:", id(id, NSString*)>
    _vtdflocalizedStringForString_table;

// One property of one object, read through its getter and written back through its setter.
inline constexpr rt::Selector<"_vtdflocalizeAlternateTitleOfObject:table:", void(id, NSString*)>
    _vtdflocalizeAlternateTitleOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeLabelOfObject:table:", void(id, NSString*)>
    _vtdflocalizeLabelOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizePlaceholderStringOfObject:table:", void(id, NSString*)>
    _vtdflocalizePlaceholderStringOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeStringValueOfObject:table:", void(id, NSString*)>
    _vtdflocalizeStringValueOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeTitleOfObject:table:", void(id, NSString*)>
    _vtdflocalizeTitleOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeToolTipOfObject:table:", void(id, NSString*)>
    _vtdflocalizeToolTipOfObject_table;

}  // namespace sel
