// What the plug-in adds to 10.11's ComposeViewController, which composes a message there as the
// compose editor does on the other releases: the scheduling command and the redirected Send
// (VTDFComposeDeferro, VTDFComposeSend), and the toolbar item's validation.
#pragma once

#include "plugin/scheduling/VTDFMailDocumentEditor.h"  // sendHook
