#include "host/transport/SmtpTransport.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "host/store/MessageParsing.h"
#include "host/transport/Envelope.h"
#include "host/transport/SmtpSecret.h"

namespace host {
namespace {

// Below this many bytes a second for the stall time, a transfer counts as stalled.
constexpr long stalledBytesPerSecond = 1;

bool libraryReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct UrlHandle {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyHandle {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct RecipientList {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string urlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

// The server the URL names, as a problem may show it; or the reason the URL will not do.
Outcome<std::string> serverOf(const std::string& urlText) {
  std::unique_ptr<CURLU, UrlHandle> url(curl_url());
  std::string scheme;
  if (url && curl_url_set(url.get(), CURLUPART_URL, urlText.c_str(), 0) == CURLUE_OK)
    scheme = urlPart(url.get(), CURLUPART_SCHEME);
  if (scheme != "smtp" && scheme != "smtps")
    return failure("the SMTP URL must be smtp://host[:port] or smtps://host[:port]");
  // Credentials in the URL would end up wherever the URL is shown or stored.
  if (!urlPart(url.get(), CURLUPART_USER).empty() ||
      !urlPart(url.get(), CURLUPART_PASSWORD).empty())
    return failure("the SMTP URL must not hold a user or password; use " +
                   std::string(smtpUserKey) + " and " + std::string(smtpSecretFileKey) + " or " +
                   std::string(smtpSecretEnvironmentKey));
  return scheme + "://" + urlPart(url.get(), CURLUPART_HOST) + ":" +
         urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

// SMTP lines end with CRLF, and a server may take a bare CR or LF for a line end or refuse the
// message for it: every line end of any kind goes as CRLF.
std::string withCRLF(std::string_view message) {
  std::string wire;
  wire.reserve(message.size() + message.size() / 32);
  for (std::size_t i = 0; i < message.size(); ++i) {
    char c = message[i];
    if (c == '\r') {
      wire += "\r\n";
      if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      wire += "\r\n";
    } else {
      wire += c;
    }
  }
  return wire;
}

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* context) {
  auto* rest = static_cast<std::string_view*>(context);
  std::size_t length = std::min(size * count, rest->size());
  std::memcpy(buffer, rest->data(), length);
  rest->remove_prefix(length);
  return length;
}

// The reply to the QUIT that curl sends after a refusal, which says nothing about it.
constexpr std::string_view closingReply = "221";

// Keeps the server's last reply, whose text (which recipient, why) says more than curl's
// summary of a refusal. Only replies are kept: what the client sends, AUTH included, is not.
int keepServerReply(CURL*, curl_infotype type, char* data, std::size_t size, void* context) {
  std::string_view reply(data, size);
  if (type == CURLINFO_HEADER_IN && !reply.starts_with(closingReply))
    static_cast<std::string*>(context)->assign(reply);
  return 0;
}

bool isRefusal(const std::string& reply) {
  return !reply.empty() && (reply.front() == '4' || reply.front() == '5');
}

bool isPermanentRefusal(std::string_view reply) {
  return !reply.empty() && reply.front() == '5';
}

// Called by libcurl while it waits or moves bytes: a non-zero answer ends the transfer at once.
// Before the server's reply to the end of DATA, that leaves the server nothing to keep.
int cutOffWhenStopping(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return deliveriesAreCutOff() ? 1 : 0;
}

// The sockets of one transfer, which a stopping host shuts so that libcurl stops waiting on
// them. libcurl opens and closes them through these calls, so a socket is shut only while it is
// the transfer's own: once closed, its number may belong to anyone.
class TransferSockets {
 public:
  void attach(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &TransferSockets::open);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &TransferSockets::close);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
  }

  // Shuts every socket open now and every later one; libcurl then sees its peer gone.
  void shutAll() {
    std::lock_guard lock(mutex_);
    shut_ = true;
    for (curl_socket_t socket : open_) ::shutdown(socket, SHUT_RDWR);
  }

  bool wereShut() {
    std::lock_guard lock(mutex_);
    return shut_;
  }

 private:
  static curl_socket_t open(void* context, curlsocktype, curl_sockaddr* address) {
    auto* self = static_cast<TransferSockets*>(context);
    curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket == CURL_SOCKET_BAD) return socket;
    std::lock_guard lock(self->mutex_);
    self->open_.push_back(socket);
    if (self->shut_) ::shutdown(socket, SHUT_RDWR);
    return socket;
  }

  static int close(void* context, curl_socket_t socket) {
    auto* self = static_cast<TransferSockets*>(context);
    std::lock_guard lock(self->mutex_);
    std::erase(self->open_, socket);
    return ::close(socket);
  }

  std::mutex mutex_;
  std::vector<curl_socket_t> open_;
  bool shut_ = false;
};

void setTimeouts(CURL* curl, const SmtpTimeouts& timeouts) {
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeouts.transfer.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connect.count()));
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                   static_cast<long>(timeouts.response.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, stalledBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stall.count()));
}

// One line, without the secret, whatever the server said.
Failure transferFailure(const std::string& server, std::string said, std::string lastReply,
                        const std::string& secret) {
  while (!lastReply.empty() && std::isspace(static_cast<unsigned char>(lastReply.back())))
    lastReply.pop_back();
  if (isRefusal(lastReply)) said += " (the server said: " + lastReply + ")";
  std::string text = "SMTP delivery through " + server + " failed: " + said;
  if (!secret.empty())
    for (std::size_t at; (at = text.find(secret)) != std::string::npos;)
      text.replace(at, secret.size(), "(secret)");
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return failure(std::move(text));
}

}  // namespace

SmtpTransport::SmtpTransport(TransportSettings settings, SmtpTimeouts timeouts)
    : settings_(std::move(settings)), timeouts_(timeouts) {}

Outcome<> SmtpTransport::deliver(std::string_view rfc5322) {
  // What the message or the settings are does not change by trying again.
  lastFailureKind_ = FailureKind::permanent;
  Outcome<std::string> server = serverOf(settings_.smtpURL);
  if (!server) return server.failed();
  Outcome<Envelope> envelope = Envelope::of(rfc5322);
  if (!envelope) return envelope.failed();
  bool implicitTLS = settings_.smtpURL.starts_with("smtps://");
  if (!settings_.user.empty() && !implicitTLS && settings_.tls == TransportSettings::Tls::none &&
      !isLoopbackServer(settings_.smtpURL))
    return failure("SMTP delivery through " + *server +
                   " refused: the login would be sent without TLS, which only a loopback "
                   "server may get (SMTPTLS none)");
  lastFailureKind_ = FailureKind::temporary;
  if (deliveriesAreCutOff())
    return failure("SMTP delivery through " + *server + " cut off: the host is stopping");
  std::unique_ptr<SmtpSecret> secret;
  if (!settings_.user.empty()) {
    Outcome<std::unique_ptr<SmtpSecret>> read =
        SmtpSecret::read(settings_.secretFile, settings_.secretEnvironment);
    if (!read) return read.failed();
    secret = std::move(*read);
  }

  // Declared before the handle: libcurl may close the transfer's sockets when it cleans up.
  TransferSockets sockets;
  std::unique_ptr<CURL, EasyHandle> curl(libraryReady() ? curl_easy_init() : nullptr);
  if (!curl) return failure("libcurl cannot be set up");
  CURL* c = curl.get();
  sockets.attach(c);
  std::string sender = "<" + envelope->sender + ">";
  std::unique_ptr<curl_slist, RecipientList> recipients;
  for (const std::string& address : envelope->recipients) {
    curl_slist* longer = curl_slist_append(recipients.get(), ("<" + address + ">").c_str());
    if (!longer) return failure("no memory for the recipients");
    recipients.release();
    recipients.reset(longer);
  }
  // libcurl declares no BODY=8BITMIME, so a server is given seven bits only.
  std::string wire = withCRLF(sevenBitForm(forRecipients(rfc5322)));
  std::string_view unsent = wire;
  char error[CURL_ERROR_SIZE] = "";

  curl_easy_setopt(c, CURLOPT_URL, settings_.smtpURL.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // A mail server is reached directly; a web proxy from the environment is no way to it.
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  // With a login, STARTTLS is never merely tried: libcurl would then send AUTH in clear to a
  // server that does not offer it.
  bool tlsRequired = settings_.tls == TransportSettings::Tls::required ||
                     (!settings_.user.empty() && settings_.tls != TransportSettings::Tls::none);
  long useTLS = tlsRequired                                     ? CURLUSESSL_ALL
                : settings_.tls == TransportSettings::Tls::none ? CURLUSESSL_NONE
                                                                : CURLUSESSL_TRY;
  curl_easy_setopt(c, CURLOPT_USE_SSL, useTLS);
  if (!settings_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings_.caFile.c_str());
  if (secret) {
    curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, secret->text().c_str());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, &readUpload);
  curl_easy_setopt(c, CURLOPT_READDATA, &unsent);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(wire.size()));
  // The delivery queue's thread has no business with signals.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  setTimeouts(c, timeouts_);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &cutOffWhenStopping);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  // Verbose only so that the debug function sees the replies; it prints nothing.
  std::string lastReply;
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &keepServerReply);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &lastReply);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

  CURLcode result;
  {
    CutOffWatch watch([&sockets] { sockets.shutAll(); });
    result = curl_easy_perform(c);
  }
  if (result == CURLE_OK) return {};
  // Whatever libcurl made of its sockets being shut, the host stopping is the reason.
  if (sockets.wereShut()) result = CURLE_ABORTED_BY_CALLBACK;
  std::string said = *error ? error : curl_easy_strerror(result);
  if (result == CURLE_ABORTED_BY_CALLBACK) said = "cut off: the host is stopping";
  if (result == CURLE_USE_SSL_FAILED)
    said = secret ? "the server offers no STARTTLS, and the login is never sent without TLS"
                  : "the server offers no STARTTLS, which SMTPTLS requires";
  std::string trimmed = lastReply;
  if (result != CURLE_ABORTED_BY_CALLBACK && result != CURLE_OPERATION_TIMEDOUT &&
      isPermanentRefusal(trimmed))
    lastFailureKind_ = FailureKind::permanent;
  return transferFailure(*server, said, lastReply, secret ? secret->text() : std::string());
}

}  // namespace host
