// Delivery through an SMTP server, with libcurl: smtps:// speaks TLS from the start, smtp:// uses
// STARTTLS as the settings' Tls choice says; a login is sent only over TLS (or, with "none", to a
// loopback server). The envelope comes from the message's own address fields; Bcc, Resent-Bcc and
// DeferroDate are never transmitted. A 5xx answer is a permanent failure, anything else that
// fails a temporary one.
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
  // For the whole delivery, from the connection to the reply to the end of DATA: what one
  // message may cost a host that is stopping, so below the service manager's stop timeout.
  std::chrono::seconds transfer{75};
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
