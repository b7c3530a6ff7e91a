// Delivery through an SMTP server, with libcurl: smtps:// speaks TLS from the start, smtp:// uses
// STARTTLS when the server offers it (or insists on it, with requireTLS). The envelope comes from
// the message's own address fields, and Bcc is never transmitted.
#pragma once

#include <chrono>

#include "host/transport/Transport.h"

namespace host {

// How long a server may keep the delivery waiting, so that a dead or stalled one cannot hold the
// delivery queue for ever.
struct SmtpTimeouts {
  // Until the server is ready for the message: connection, TLS, greeting, EHLO and AUTH.
  std::chrono::seconds connect{30};
  // For each reply of the server.
  std::chrono::seconds response{60};
  // For the message's bytes to move at less than one a second.
  std::chrono::seconds stall{60};
};

class SmtpTransport : public Transport {
 public:
  explicit SmtpTransport(TransportSettings settings, SmtpTimeouts timeouts = {});

  // Delivered only when the server accepted the message for every recipient; a server that
  // refuses any recipient gets no message at all. The secret is read for this send only.
  Outcome<> deliver(std::string_view rfc5322) override;

 private:
  TransportSettings settings_;
  SmtpTimeouts timeouts_;
};

}  // namespace host
