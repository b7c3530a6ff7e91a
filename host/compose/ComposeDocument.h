// What every compose window holds and does, whichever host class stands for the window on a
// release (a document editor, or 10.11's compose view controller): the fields a person edits, the
// back end, and the building of the message through the back end's builder, which is sent as a
// message so that a plug-in's hook on it runs, then stored in the Outbox or in Drafts.
// Used on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/compose/Attachment.h"
#include "host/compose/ComposeBackEnd.h"
#include "host/compose/ComposeView.h"
#include "host/store/Mailbox.h"
#include "host/store/Message.h"
#include "host/store/MutableMessageHeaders.h"
#include "platform/appkit/NSWindow.h"

namespace host {

// Where a compose window opens, and its size.
inline constexpr NSRect composeWindowFrame = {{240, 180}, {720, 560}};

// The fields of a message as a person types them, UTF-8. `from` is one of the accounts'
// addresses; empty for the default account's.
struct ComposeFields {
  std::string to;
  std::string cc;
  std::string subject;
  std::string body;
  std::string from;
  std::string bcc;
};

// What a send did: the message it put in the Outbox and the delivery pass that covers it.
struct SentMessage {
  rt::Ref<Message> message;
  std::uint64_t deliveryTicket = 0;
};

class ComposeDocument {
 public:
  // With a back end of its own, whose original headers are set when the window is opened on a
  // stored message.
  ComposeDocument();

  // The document's compose window, not shown yet: its controls (ComposeView) show the fields,
  // and it is titled after the subject.
  rt::Ref<NSWindow> makeWindow(const ComposeFields& fields);
  // The subject, or "New Message" in the person's language while there is none.
  static rt::Ref<NSString> windowTitle(const std::string& subject);
  // The senders a From pop-up offers: every address of every account, the default account's
  // first.
  static std::vector<std::string> senders();

  // The message as the window's controls hold it (before there is a window, as it was given).
  ComposeFields fields() const;
  // Puts the fields into the window's controls, as the window shows a message it opens on.
  void setFields(ComposeFields fields);
  // The window's controls; null before the window is made.
  ComposeView* view() const { return view_.get(); }

  // Attaches the file, as a person who chose it in the Attach panel; why not when it cannot be
  // read.
  Outcome<> attach(const std::string& path);
  const std::vector<Attachment>& attachments() const { return attachments_; }
  ComposeBackEnd* backEnd() const { return backEnd_.get(); }
  // The stored message the window was opened on, once the window shows it. Sent or saved from
  // the window, a draft or a queued message gives way to the new one, so that it is neither
  // kept twice nor sent twice. The new message is made of it: whatever the person did not
  // change in the window stays as the stored message has it, byte for byte.
  void setReopened(Message* message);

  // Whether To, Cc and Bcc hold at least one address that could be delivered to.
  bool hasValidRecipient() const;

  // Refuses, building nothing, without a valid recipient. Otherwise builds the message within
  // the call (From the chosen sender, To, Cc, Bcc, Subject, the text and any attachments; for
  // a window opened on a stored message, that message with what the person changed),
  // stores it in the Outbox of the sender's account and asks the delivery queue for a pass. Nothing
  // when it was refused or could not be stored (then the reason is logged, and `refusal` has it).
  std::optional<SentMessage> send();
  // The message built with isDraft YES and stored in Drafts; null when it could not be.
  rt::Ref<Message> saveAsDraft();

  // What the last send that built a message did; nothing when no send has.
  const std::optional<SentMessage>& sent() const { return sent_; }
  // Why the last send or save stored nothing, in one line; empty when it stored its message.
  const std::string& refusal() const { return refusal_; }

 private:
  rt::Ref<Message> buildAndStore(BOOL isDraft, MailboxKind into);
  rt::Ref<MutableMessageHeaders> reopenedHeaders(const ComposeFields& shown,
                                                 const std::string& from) const;

  ComposeFields fields_;
  rt::Ref<ComposeView> view_;
  std::vector<Attachment> attachments_;
  rt::Ref<ComposeBackEnd> backEnd_;
  std::optional<SentMessage> sent_;
  rt::Ref<Message> reopened_;
  // Of a window opened on a stored message: the message as the last build made or the store
  // had it, the fields the window showed of it, and how many of the files were in it already.
  std::optional<ReopenedSource> source_;
  ComposeFields shownFields_;
  std::size_t filesInSource_ = 0;
  std::string refusal_;
};

}  // namespace host
