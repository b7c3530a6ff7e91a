// A real SMTP server on the loopback interface for one test: smtp_sink.py (aiosmtpd) in a child
// process, started on a free port and ended with the object. It keeps what it accepts in files.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

class SmtpServer {
 public:
  enum class Tls { None, StartTls, Implicit };
  struct Options {
    std::string user;  // when set, AUTH with this user and secret is required before MAIL
    std::string secret;
    std::vector<std::string> refusedRecipients;
    Tls tls = Tls::None;  // TLS with a self-signed certificate for 127.0.0.1
    // Each message's DATA waits for release() before the server accepts it; a client that has
    // gone by then leaves nothing.
    bool holdData = false;
    // Replies the server gives in place of its own, by command: "MAIL", "RCPT" or "DATA" to a
    // reply such as "451 4.3.0 Try later". A message refused so is not kept.
    std::vector<std::pair<std::string, std::string>> answers;
    // Keeps each message but never replies to the end of its DATA.
    bool stallAfterData = false;
  };

  struct Message {
    std::string from;
    std::vector<std::string> recipients;
    std::string data;
    std::string user;  // who authenticated, empty when nobody did
    bool tls = false;
    double at = 0;            // when the server accepted it, in seconds since 1970
    std::string mailOptions;  // the parameters of its MAIL command, such as BODY=8BITMIME
  };

  SmtpServer() : SmtpServer(Options{}) {}
  explicit SmtpServer(const Options& options);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  // Empty when the server did not come up (the test then fails on it).
  const std::string& url() const { return url_; }
  // The certificate to trust for TLS.
  std::string certificateFile() const { return folder_.path("cert.pem"); }
  // What it has accepted, in order.
  std::vector<Message> received() const;
  // How many MAIL commands it was sent, answered or refused: the tries at delivering.
  std::size_t mailCommands() const;
  // Each AUTH it was sent, in order: "tls" when it came over TLS, else "clear".
  std::vector<std::string> authentications() const;

  // With holdData: waits until `count` messages are being held (their clients wait for the
  // reply to DATA), or until the process `watched` (a pidfd, or -1) ends; whether they are.
  // Waits on file events, never for a time.
  bool waitUntilHolding(int count, int watched = -1) const;
  // Lets every held message, and every later one, be accepted.
  void release() const;

 private:
  TemporaryFolder folder_;
  pid_t pid_ = -1;
  std::string url_;
};
