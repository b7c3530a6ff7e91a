#include "host/compose/NoteDocumentEditor.h"

#include "host/compose/DocumentEditor.h"
#include "host/classes/HostClassBuilder.h"

namespace host {

// Everything is the document editor's.
Class defineNoteDocumentEditor(const HostClassSpec& spec) {
  return HostClassBuilder<DocumentEditor>(spec, editorBase(spec)).cls();
}

}  // namespace host
