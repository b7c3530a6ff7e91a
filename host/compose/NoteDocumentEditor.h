// The notes editor of 10.9, 10.10, 10.12 and 10.13: a DocumentEditor for notes, which a
// plug-in's compose toolbar item leaves alone.
#pragma once

#include "platform/runtime/Types.h"

namespace host {

struct HostClassSpec;

Class defineNoteDocumentEditor(const HostClassSpec& spec);

}  // namespace host
