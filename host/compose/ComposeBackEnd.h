// The back end of a compose window: it builds the window's outgoing message from the headers and
// the text the window gives it, and knows the message the window was opened from, which the
// message it builds is made of. Used on the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/classes/MailSelectors.h"
#include "host/compose/Attachment.h"
#include "host/store/Message.h"
#include "host/store/MessageHeaders.h"
#include "host/support/Outcome.h"
#include "platform/runtime/Objc.h"

namespace host {

// The stored message a compose window was opened on: its file's bytes, and the text the window
// showed of it, so that a text the person left alone is told from one they edited.
struct ReopenedSource {
  std::string bytes;
  std::string shownText;
};

struct ComposeBackEnd : NSObject {
  DEFERRO_OBJECT(ComposeBackEnd, NSObject);

  // The outgoing message, not stored yet, of the header fields (nil for none) and the plain text
  // body: the fields as they are, Date among them, with a Date of now only when there is none,
  // a Message-ID when there is none, MIME-Version, and the body's own content fields. The
  // message's lines end as the headers' source did. With attachments the message is
  // multipart/mixed: the text first, then each file in base64 under its name and media type.
  // Null when the release lacks the classes.
  static rt::Ref<Message> outgoingMessage(MessageHeaders* headers, std::string_view text,
                                          const std::vector<Attachment>& attachments = {});
  // The outgoing message made of `source`: the header fields as given (the caller starts them
  // from the source's and changes what the person changed), Date, Message-ID and MIME-Version
  // added as above where missing; below them the source's body byte for byte while `text` is
  // the text the window showed, else with the text spliced in (MessageSplice: only the first
  // plain-text part is written anew, and an HTML alternative of it goes), and `added` files
  // after its parts. The header's Content-* fields change only with the body's top-level
  // entity. A reason, in one line, when the text cannot be put in without losing the rest.
  static Outcome<rt::Ref<Message>> rebuiltMessage(MessageHeaders* headers, std::string_view text,
                                                  const std::vector<Attachment>& added,
                                                  const ReopenedSource& source);

  // The builder of 10.5 to 10.9 (the result is owned by the caller) and of 10.10 on
  // (autoreleased). The writer is not used and the text is always plain; `contents` is the text,
  // an NSString. With a reopened source, the message is rebuilt from it; nil, with the reason
  // in `refusal`, when it cannot be.
  id newOutgoingMessageUsingWriter(id writer, id contents, id headers, BOOL isDraft,
                                   BOOL plainText);
  id outgoingMessageUsingWriter(id writer, id contents, id headers, BOOL isDraft, BOOL plainText);

  // The headers of the message the window was opened from; nil when none.
  MessageHeaders* originalMessageHeaders() const { return originalHeaders_; }
  void setOriginalMessageHeaders(MessageHeaders* headers) { originalHeaders_ = headers; }

  // The files of the window, which the builders add to the message they build (for a reopened
  // source, the files attached since it was stored, which it does not hold yet).
  void setAttachments(std::vector<Attachment> attachments) {
    attachments_ = std::move(attachments);
  }
  // The message the builders make the new one of; nothing for a window on a new message.
  void setReopenedSource(std::optional<ReopenedSource> source) { source_ = std::move(source); }
  // Why the last build made no message; empty after one that made one.
  const std::string& refusal() const { return refusal_; }

 private:
  rt::Ref<MessageHeaders> originalHeaders_;
  std::vector<Attachment> attachments_;
  std::optional<ReopenedSource> source_;
  std::string refusal_;
};

}  // namespace host
