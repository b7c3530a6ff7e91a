// What the plug-in adds to 10.11's ComposeWindowController, its compose windows' toolbar
// delegate: the toolbar item "Deferro" in its identifier lists and its item factory, with the
// window's compose view controller as the item's target.
#pragma once

#include "plugin/scheduling/VTDFComposeToolbar.h"
