// The notes editor of 10.9, 10.10, 10.12 and 10.13: a DocumentEditor for notes, which a
// plug-in's compose toolbar item leaves alone.

#include "host/classes/HostClassBuilder.h"
#include "host/compose/DocumentEditor.h"

namespace host {

// Everything is the document editor's.
DEFERRO_HOST_CLASS(NoteDocumentEditor) {
  return HostClassBuilder<DocumentEditor>(spec, editorBase(spec)).cls();
}

}  // namespace host
