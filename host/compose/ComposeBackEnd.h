// The back end of a compose window: it builds the window's outgoing message from the headers and
// the text the window gives it, and knows the headers of the message the window was opened from.
// Used on the main thread.
#pragma once

#include <string_view>
#include <vector>

#include "host/classes/MailSelectors.h"
#include "host/compose/Attachment.h"
#include "host/store/Message.h"
#include "host/store/MessageHeaders.h"
#include "platform/runtime/Objc.h"

namespace host {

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

  // The builder of 10.5 to 10.9 (the result is owned by the caller) and of 10.10 on
  // (autoreleased). The writer is not used and the body is always plain text; `contents` is the
  // text, an NSString.
  id newOutgoingMessageUsingWriter(id writer, id contents, id headers, BOOL isDraft,
                                   BOOL plainText);
  id outgoingMessageUsingWriter(id writer, id contents, id headers, BOOL isDraft, BOOL plainText);

  // The headers of the message the window was opened from; nil when none.
  MessageHeaders* originalMessageHeaders() const { return originalHeaders_; }
  void setOriginalMessageHeaders(MessageHeaders* headers) { originalHeaders_ = headers; }

  // The files of the window, which the builders add to the message they build.
  void setAttachments(std::vector<Attachment> attachments) {
    attachments_ = std::move(attachments);
  }

 private:
  rt::Ref<MessageHeaders> originalHeaders_;
  std::vector<Attachment> attachments_;
};

}  // namespace host
