// The message viewer as a window for one message: a header of sender, recipients, subject and
// the date exactly as the running release's viewer shows it (viewerHeaderDate, so a loaded
// bundle's hooks show in it too), and the first lines of the message's text below it.
#pragma once

#include "host/store/Message.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSWindow.h"

namespace host {

class MessageViewerWindow {
 public:
  explicit MessageViewerWindow(Message* message);

  NSWindow* window() const { return window_.get(); }
  // The header's date field, holding the release's attributed date text.
  NSTextField* dateField() const { return dateField_.get(); }
  NSTextField* bodyField() const { return bodyField_.get(); }

 private:
  rt::Ref<NSWindow> window_;
  rt::Ref<NSTextField> dateField_;
  rt::Ref<NSTextField> bodyField_;
};

}  // namespace host
