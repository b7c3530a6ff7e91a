// What an outgoing RFC 5322 message's own header says about its transmission: who it is from and
// to whom it goes (the SMTP envelope), and the bytes to transmit, which never carry Bcc.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/support/Outcome.h"

namespace host {

// A message queued by sendmail carries its envelope in fields of its own (StoredEnvelope.h), which
// then stand in for what the header says below.
struct Envelope {
  // The first mailbox of Sender when the message has one, else of From: the agent responsible
  // for the transmission is the one a bounce should reach.
  std::string sender;
  // Every mailbox of every To, Cc and Bcc field, groups opened, in the order of the header, each
  // address once (envelopeRecipients).
  std::vector<std::string> recipients;

  // A failure when the message cannot be transmitted: no sender, no recipient, or an address that
  // cannot go into an SMTP command.
  static Outcome<Envelope> of(std::string_view message);
};

// The recipients the envelope of the message would have, whether or not it can be transmitted.
std::vector<std::string> envelopeRecipients(std::string_view message);
// The recipients of the To, Cc and Bcc fields alone, as above, whatever envelope is stored.
std::vector<std::string> headerRecipients(std::string_view message);

// Whether an address can go into an SMTP command as it is: user@domain, without characters
// that SMTP cannot carry.
bool isDeliverableAddress(std::string_view address);

// The message without the fields of those names (each with its folded lines, names in any
// case); every other byte as it was.
std::string withoutFields(std::string_view message, std::initializer_list<std::string_view> names);
// The message without its Bcc fields and its stored envelope.
std::string withoutBcc(std::string_view message);
// What recipients get: no Bcc or Resent-Bcc, nor the stored envelope, which would tell every
// recipient who else got it, and no DeferroDate, the sender's own schedule, which the copy in
// Sent keeps.
std::string forRecipients(std::string_view message);

// The value of the header's first field named `name` (in any case), unfolded and without the
// white space around it; nothing when the header has no such field.
std::optional<std::string> headerValue(std::string_view message, std::string_view name);

}  // namespace host
