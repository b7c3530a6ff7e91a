// The SMTP envelope that a message queued by `sendmail` carries in its own file: the sender and
// the recipients its caller named, which may differ from what its header shows (recipients
// given only on the command line, Bcc). Kept as two header fields so that it moves with the
// message, survives a restart and goes with it; the transports read it and never transmit it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/store/MessageParsing.h"
#include "host/support/Outcome.h"

namespace host {

inline constexpr std::string_view storedSenderField = "Deferro-Envelope-From";
inline constexpr std::string_view storedRecipientsField = "Deferro-Envelope-To";

// Whether a header field is one of the two.
bool isStoredEnvelopeField(std::string_view name);

// The message with its header rewritten: every field named in `removed` (in any case) taken out
// with its folded lines, then `added` appended as the last fields, each written as given (the
// raw value after the colon). The body and every other field stay byte for byte. A failure when
// the bytes are no message.
Outcome<std::string> withHeaderFields(std::string_view bytes,
                                      const std::vector<std::string_view>& removed,
                                      const std::vector<HeaderField>& added);

// The message without the envelope fields: for a message whose envelope is its header again.
Outcome<std::string> withoutStoredEnvelope(std::string_view bytes);

}  // namespace host
