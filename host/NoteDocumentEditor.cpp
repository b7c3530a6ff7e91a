#include "host/NoteDocumentEditor.h"

#include "host/DocumentEditor.h"
#include "host/HostClassBuilder.h"

namespace host {

// Everything is the document editor's.
Class defineNoteDocumentEditor(const HostClassSpec& spec) {
  return HostClassBuilder<DocumentEditor>(spec, editorBase(spec)).cls();
}

}  // namespace host
