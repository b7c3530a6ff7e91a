// What the plug-in adds to 10.11's ComposeViewController, which composes a message there as the
// compose editor does on the other releases: the scheduling command and the redirected Send
// (VTDFComposeDeferro, VTDFComposeSend), and the toolbar item's validation
// (VTDFValidateToolbarItem).
#pragma once

#include "plugin/scheduling/VTDFComposeToolbar.h"      // validateToolbarItemHook
#include "plugin/scheduling/VTDFMailDocumentEditor.h"  // sendHook
