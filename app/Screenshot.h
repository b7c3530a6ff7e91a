// `screenshot`: a window as a person meets it, drawn into a PNG file. The host runs on a scratch
// copy of the mail home, so a picture changes nothing of the person's: not a mailbox, not a
// default, not the log, and a message that falls due meanwhile goes nowhere.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/MailHome.h"
#include "app/Options.h"
#include "host/store/MailboxNames.h"

namespace app {

enum class ScreenshotKind { dialog, updateDialog, compose, list, viewer, alert };

// The kinds by their names on the command line, in the order its help lists them.
const std::vector<std::pair<std::string, ScreenshotKind>>& screenshotKinds();

struct ScreenshotRequest {
  ScreenshotKind kind = ScreenshotKind::compose;
  std::string out;
  double scale = 1;
  host::MailboxKind mailbox = host::MailboxKind::outbox;  // the list's and the viewer's
  std::string messageID;  // the viewer's message; empty for the mailbox's newest
};

// Writes the picture; 1 with one line when the window does not open or the file cannot be
// written.
int takeScreenshot(const MailHome& home, const GlobalOptions& options,
                   const ScreenshotRequest& request);

}  // namespace app
