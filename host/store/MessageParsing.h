// Reading RFC 5322 messages: the header block as it stands in the file, the rule a message must
// meet to be stored, and the decoded forms of header values, dates and the text of the body; and
// the encoded forms a writer of new header values and bodies needs. Decoding and encoding go
// through GMime; the header block is scanned here, so that a writer can keep every byte it does
// not change.
//
// The store holds a message when (readMessage):
//   - it holds no NUL byte (binary data);
//   - it begins with a header block: the lines up to the first empty line (or to the end), each
//     line ending in LF or CRLF (a CR elsewhere in the block is refused);
//   - every line of the block starts a field, "name:" with a name of printable ASCII other than
//     ':' (no space before the colon), or, after the first, continues the field above by starting
//     with a space or a tab;
//   - the block is UTF-8 text without control characters other than tab;
//   - it has a From or a Date field;
//   - GMime reads it as a message.
// Anything else is refused with a one-line reason.
//
// A message coming in (an import, sendmail) is taken in more forms, since a receiver must read
// what older writers wrote, and is put in the form above on its way into the store
// (acceptMessage); only the bytes named here change, every other byte stays:
//   - a UTF-8 byte-order mark before the first line is dropped;
//   - a first line "From sender date", as an mbox file starts a message with, is dropped;
//   - spaces or tabs between a field's name and its colon ("Subject :"), the obsolete form, are
//     dropped;
//   - a header line longer than 998 octets (the most a line may hold, and what SMTP carries) is
//     folded at its last space or tab that leaves no longer line, as often as it takes; a line
//     that has no such place is refused.
// A message queued for sending (into an Outbox) also gets what it must have (queuedForm): a Date
// when it has none, and a new Message-ID in place of none or an empty one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/support/Outcome.h"

namespace host {

// One header field as the file holds it: the name as spelt, and the bytes after the colon up to
// the field's last line break (not included), folding line breaks kept.
struct HeaderField {
  std::string name;
  std::string rawValue;

  bool operator==(const HeaderField&) const = default;
};

// Where a message's parts lie in its bytes.
struct MessageLayout {
  std::vector<HeaderField> fields;
  // Just past the last header line and its line break: where a new field goes.
  std::size_t headerEnd = 0;
  // Whether the last header line has a line break (a message of headers alone may end without).
  bool headerEndsWithLineBreak = true;
  // The line break of the header block ("\r\n" or "\n"), from its last line.
  std::string lineBreak = "\n";
};

// Where the parts of an acceptable message lie; otherwise, why the bytes are none, in one line.
using MessageReading = Outcome<MessageLayout>;

MessageReading readMessage(std::string_view bytes);

// An incoming message's bytes with the forms above put right: the bytes as they are when they need
// nothing; a one-line reason when a long header line cannot be folded. Whether the result is a
// message is readMessage's to say.
Outcome<std::string> receivedForm(std::string_view bytes);

// A message in the form the store holds, with where its parts lie.
struct AcceptedMessage {
  std::string bytes;
  MessageLayout layout;
};

// receivedForm, then readMessage on its result.
Outcome<AcceptedMessage> acceptMessage(std::string_view bytes);

// What a message put into an Outbox is given when it lacks it.
struct QueuedFields {
  std::string date;       // a Date value (headerDateText) for the time of queuing
  std::string messageID;  // a new Message-ID (newMessageID)
};

// The message with a Date and a Message-ID: a field that is missing is added as the last of the
// header block; one that is there but empty (white space alone) gets the value in place. Every
// other byte as it was.
AcceptedMessage queuedForm(AcceptedMessage message, const QueuedFields& fields);

// Whether the message's first field `name` is there with a value other than white space.
bool hasValue(const MessageLayout& layout, std::string_view name);

// GMime's one set-up for the process; safe from any thread, and done by every reader here.
void initializeGMime();

// A field's value as a reader sees it: unfolded, trimmed, RFC 2047 encoded words decoded, UTF-8.
std::string decodedHeaderValue(std::string_view rawValue);

// The raw value to write for `text` (UTF-8) under `name`: encoded words for text beyond ASCII,
// line breaks in the text turned into spaces, folded with `lineBreak` when the line would be
// long.
std::string encodedHeaderValue(std::string_view name, std::string_view text,
                               std::string_view lineBreak);

// The instant a Date value names, in seconds since 1970; nothing when it does not read as one.
std::optional<double> headerDateSince1970(std::string_view decodedValue);

// A Date value for the instant (seconds since 1970) at `secondsFromGMT` east of GMT.
std::string headerDateText(double secondsSince1970, long secondsFromGMT);

// A new Message-ID, "<unique@domain>", of the domain of `address` (an address header's value)
// when it has one, else of this machine.
std::string newMessageID(std::string_view address);

// The bytes with "Message-ID: `messageID`" as the value of the first Message-ID field when it is
// empty, or added as the last field of the header block when there is none (a message with one
// stays as it is); every other byte as it was.
std::string withMessageIDField(std::string_view bytes, const MessageLayout& layout,
                               std::string_view messageID);

// `text` in quoted-printable form, its lines ended with `lineBreak`.
std::string quotedPrintable(std::string_view text, std::string_view lineBreak);

// The decoded text of the message's first text/plain part (the body itself for a message
// without MIME structure); nothing when there is none.
std::optional<std::string> plainTextBody(std::string_view bytes);

// Whether a header name is `name`, ignoring ASCII case.
bool sameHeaderName(std::string_view a, std::string_view b);

}  // namespace host
