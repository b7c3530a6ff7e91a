// Texts of the plug-in's alerts that are formats: the translation decides where the values go,
// so the format is only known at run time.
#pragma once

#include <initializer_list>

#include "platform/runtime/Objc.h"

struct NSString;

// The translation of `key` in the bundle's default strings table (`value`, or else the key, when
// it has none), with its %@ placeholders filled by `values` in order. A translation with more
// placeholders than values leaves the rest out rather than reading past them.
NSString* VTDFFormatLocalized(id bundle, NSString* key, NSString* value,
                              std::initializer_list<id> values);
