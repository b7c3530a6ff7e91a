/*
 * Exchanges the host's three toolbar delegate methods for the shared toolbar functions, which
 * reach the originals through the same hooks.
 */
#include "plugin/scheduling/VTDFComposeWindowController.h"

#include "platform/runtime/Objc.h"

DEFERRO_CLASS(VTDFComposeWindowController, NSObject) {
  c.hook<&VTDFToolbarDefaultItemIdentifiers>(sel::toolbarDefaultItemIdentifiersHook);
  c.hook<&VTDFToolbarAllowedItemIdentifiers>(sel::toolbarAllowedItemIdentifiersHook);
  c.hook<&VTDFToolbarItemForItemIdentifier>(sel::toolbarItemForItemIdentifierHook);
}
