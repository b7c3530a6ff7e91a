// The host's own texts in the person's language: menus, window titles, the list's column titles,
// the viewer's and the compose window's labels. They live in the strings table "Host" of the
// host's resources (MailHost.resources beside the host's library, or in share/deferro once
// installed), keyed by the English text, so a missing translation shows English.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"

namespace host {

// The folder of the host's resources; null when it cannot be found (then every text is English
// and the toolbar has no pictures).
NSBundle* hostResources();

// The text for the preferred languages as they are now; the English text itself when no table
// has it.
NSString* hostText(const char* english);
std::string hostTextUTF8(const char* english);

// The translated text with each "%@" replaced by the next of `values`, in order; a "%@" past
// the last value stays as it is, so a translation can never read past what it is given.
std::string hostFormat(const char* english, std::initializer_list<std::string> values);

}  // namespace host
