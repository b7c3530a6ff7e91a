// The update request that the plug-in hands to Mail Plugin Manager at every host start: an
// action file in the manager's action folder, or, when neither the manager nor its
// MailPluginTool is installed, an alert that offers the manager's download page.
#pragma once

#include "platform/runtime/Objc.h"

struct NSString;

// Keys of the plug-in bundle's Info.plist: the reverse-domain prefix, ending in a full stop, of
// the bundle identifiers of Mail Plugin Manager and MailPluginTool; and the manager's download
// page.
extern NSString* const VTMailPluginManagerIdentifierPrefixKey;
extern NSString* const VTMailPluginManagerDownloadURLKey;

// User-defaults keys: whether the request asks for beta versions; and whether the user has
// silenced the missing-manager alert for good.
extern NSString* const VTDownloadBetaUpdatesKey;
extern NSString* const MPTSuppressMissingMPMAlertKey;

// -[VTDeferroPluginDelegate checkForUpdate]. Each run writes a new action file; the alert, when
// there is one, runs later, from the main queue, so the timer that fired this is not held up.
void VTDFCheckForUpdate(id self, SEL _cmd);
