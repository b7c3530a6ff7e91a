// The body of a new message made from a stored one that a compose window was reopened on. The
// window shows only the first plain-text part; everything else the stored message holds (other
// MIME parts, attachments, an HTML rendering, a preamble, the way its lines are encoded) stays
// as its bytes were, and only the text part the person edited is written anew. The MIME
// structure is scanned here rather than re-serialised through GMime, so that what is kept is
// kept byte for byte. Used on the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/compose/Attachment.h"
#include "host/store/MessageParsing.h"
#include "host/support/Outcome.h"

struct _GMimePart;

namespace host {

// A new MIME part of the attached file (its type and name, base64), which the caller owns: one
// g_object_unref ends it.
_GMimePart* newAttachmentMimePart(const Attachment& file);

// The text with each of its line breaks (CRLF, CR or LF) written as `lineBreak`.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak);

// The fields as a header block holds them, each "name:raw value" and `lineBreak`.
std::string writtenFields(const std::vector<HeaderField>& fields, std::string_view lineBreak);

// A text as a compose window writes a plain-text body: its lines ended with `lineBreak`,
// quoted-printable where it is beyond 7-bit or has a line too long for the transport.
struct EncodedText {
  std::string transferEncoding;  // "7bit" or "quoted-printable"
  std::string bytes;
};
EncodedText encodedText(std::string_view text, std::string_view lineBreak);

// The top-level entity of a message: the Content-* fields of its header, which are that
// entity's own, and the bytes after the empty line that ends the header.
struct MessageBody {
  std::vector<HeaderField> contentFields;
  std::string bytes;
};

// Whether a header field describes the top-level entity rather than the message.
bool isContentField(std::string_view name);

// The body of the message `bytes` (which readMessage accepted, with `layout`).
MessageBody bodyOf(std::string_view bytes, const MessageLayout& layout);

// The body with `text` (UTF-8) in place of its first plain-text part, the one a compose window
// shows, whose decoded text is `shownText` (nothing when the body has none). Every other byte
// stays, with one exception: a text/plain inside a multipart/alternative goes with its
// alternatives, which rendered the old text and cannot be brought in step with the new one, so
// the new text part stands where the alternative stood. A body without a text part gets the text
// as its first part. Refused, with a one-line reason, when the text part the window showed cannot
// be found in the bytes (a multipart without its boundary, say): writing the text anyway would
// lose what it is mixed with.
Outcome<MessageBody> withText(const MessageBody& body, std::string_view text,
                              const std::optional<std::string>& shownText,
                              std::string_view lineBreak);

// The body with each file after its parts: added to a multipart/mixed body, else the body
// becomes the first part of a new multipart/mixed, its bytes unchanged.
MessageBody withAttachments(const MessageBody& body, const std::vector<Attachment>& files,
                            std::string_view lineBreak);

}  // namespace host
