// Reading RFC 5322 messages: the header block as it stands in the file, the rule a message must
// meet to be stored, and the decoded forms of header values, dates and the text of the body; and
// the encoded forms a writer of new header values and bodies needs. Decoding and encoding go
// through GMime; the header block is scanned here, so that a writer can keep every byte it does
// not change.
//
// A message is accepted when:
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

// The bytes with the field "Message-ID: `messageID`" added as the last of the header block; every
// other byte as it was.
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
