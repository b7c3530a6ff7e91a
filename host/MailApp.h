// The host's application: an NSApplication whose menu bar is the mail client's, Mail, File,
// Edit, View, Mailbox, Message, Format, Window and Help, so that the Message menu is the sixth.
#pragma once

#include <string>

#include "platform/appkit/NSApplication.h"

namespace host {

// Makes the release's MailApp the application and gives it its menu bar. Before any window.
id makeMailApp();

}  // namespace host
