// The content of a compose window: the From pop-up of the home's accounts, the To, Cc (and, once
// asked for, Bcc) and Subject fields, the message's text below them and the attached files'
// names under the text, placed by constraints so that every label takes the room its language
// needs. The controls are the message: a person (or the UI driver acting as one) types into
// them, and Send reads them. The view is their target, so the title follows the subject and the
// toolbar is validated again after every edit. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/runtime/Messaging.h"

namespace host {

struct ComposeFields;

struct ComposeView : NSObject {
  DEFERRO_OBJECT(ComposeView, NSObject);

  // A content view of `frame`'s size, the From pop-up listing `senders` (the accounts' addresses
  // as they go into From, the default account's first).
  static rt::Ref<ComposeView> make(NSRect frame, const std::vector<std::string>& senders);

  NSView* content() const { return content_.get(); }
  NSPopUpButton* fromPopUp() const { return from_.get(); }
  NSTextField* toField() const { return to_.get(); }
  NSTextField* ccField() const { return cc_.get(); }
  // Nil until the Bcc field is shown.
  NSTextField* bccField() const { return showsBcc_ ? bcc_.get() : nullptr; }
  NSTextField* subjectField() const { return subject_.get(); }
  NSTextField* bodyField() const { return body_.get(); }
  // The attached files' names, shown under the text while there are any.
  NSTextField* attachmentsField() const { return attachments_.get(); }

  // The message as the controls hold it now. From is the chosen sender.
  ComposeFields read() const;
  // Puts the fields into the controls, as a window opened on a message shows them. A From that
  // is not one of the senders leaves the choice as it is; a Bcc shows the Bcc field.
  void fill(const ComposeFields& fields);
  // Shows the Bcc field below Cc, as the View menu's Bcc Address Field does.
  void showBccField();
  // Shows these names under the text; none hides the line.
  void showAttachments(const std::vector<std::string>& names);

  // The action of every field and the pop-up: the window's title follows the subject, and its
  // toolbar is validated again, since Send depends on the recipients.
  void fieldChanged(id sender);

 private:
  void layOut();

  rt::Ref<NSView> content_;
  rt::Ref<NSPopUpButton> from_;
  rt::Ref<NSTextField> to_, cc_, bcc_, subject_, body_, attachments_;
  rt::Ref<NSTextField> fromLabel_, toLabel_, ccLabel_, bccLabel_, subjectLabel_;
  rt::Ref<NSView> separator_, page_;
  std::vector<std::string> senders_;
  bool showsBcc_ = false;
  bool showsAttachments_ = false;
};

}  // namespace host

namespace sel {
inline constexpr rt::Selector<"fieldChanged:", void(id)> fieldChanged;
}  // namespace sel
