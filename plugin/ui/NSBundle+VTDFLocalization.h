// The plug-in's nib loading: nibs of the plug-in are built once in English and translated as
// they load, object by object, from the plug-in's per-nib strings tables. The operations are
// class methods that the plug-in adds to NSBundle when it loads:
//
//   deferroLoadNibNamed:owner:, deferroLoadNibFile:externalNameTable:withZone:
//       take the place of the bundle's two nib loaders once exchanged with them; they translate
//       a nib of the plug-in when the user's language has a table for it, and otherwise pass
//       the load on to the platform
//   _vtdflocalizeStringsInObject:table:      the walk over an object and what it contains
//   _vtdflocalizedStringForString:table:     one text: its translation, or itself
//   _vtdflocalize{Title,AlternateTitle,StringValue,PlaceholderString,ToolTip,Label}OfObject:table:
//       one property of one object, read through its getter and written back through its setter
#pragma once

#include "platform/runtime/Messaging.h"
#include "platform/runtime/Types.h"

// The bundle whose strings tables translate the nibs: the bundle of the principal class
// VTDFBundle, or the one given to VTDFSetLocalizationBundle.
id VTDFLocalizationBundle();

// For a host without the principal class yet (tests): the bundle to use instead; nil goes back
// to the principal class's bundle.
void VTDFSetLocalizationBundle(id bundle);

namespace sel {
inline constexpr rt::Selector<"_vtdflocalizeAlternateTitleOfObject:table:", void(id, id)>
    _vtdflocalizeAlternateTitleOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizedStringForString:table:", id(id, id)>
    _vtdflocalizedStringForString_table;
inline constexpr rt::Selector<"_vtdflocalizeLabelOfObject:table:", void(id, id)>
    _vtdflocalizeLabelOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizePlaceholderStringOfObject:table:", void(id, id)>
    _vtdflocalizePlaceholderStringOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeStringsInObject:table:", void(id, id)>
    _vtdflocalizeStringsInObject_table;
inline constexpr rt::Selector<"_vtdflocalizeStringValueOfObject:table:", void(id, id)>
    _vtdflocalizeStringValueOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeTitleOfObject:table:", void(id, id)>
    _vtdflocalizeTitleOfObject_table;
inline constexpr rt::Selector<"_vtdflocalizeToolTipOfObject:table:", void(id, id)>
    _vtdflocalizeToolTipOfObject_table;
inline constexpr rt::Selector<"deferroLoadNibFile:externalNameTable:withZone:", BOOL(id, id, void*)>
    deferroLoadNibFile_externalNameTable_withZone;
inline constexpr rt::Selector<"deferroLoadNibNamed:owner:", BOOL(id, id)> deferroLoadNibNamed_owner;
}  // namespace sel
