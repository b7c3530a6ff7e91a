// Finding the host's classes by their plain names, whichever prefix the running host spells
// them with.
#pragma once

#include "platform/runtime/Types.h"

struct NSString;

// The class named `name`, else "MF" + name, else "MC" + name; nil (with a warning in the system
// log, at every ask) when none exists. Found classes are remembered under the name as asked.
Class VTDFClassFromString(NSString* name);
