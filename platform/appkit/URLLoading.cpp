/*
 * Fetches a web address with libcurl on the calling thread and gives back the body or nothing.
 * Each fetch makes its own handle, and the collect callback gathers the bytes in a Body on fetch's
 * stack. Every failure, from set-up to status, ends in the same empty result, without a reason.
 * The loopback rule is applied twice: to the host named in the address before any transfer, and to
 * the resolved address whenever curl opens a socket. The setting behind it is shared by the whole
 * process and atomic; a fetch reads it once, at its start.
 */
#include "platform/appkit/URLLoading.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// libcurl must be set up once per process, before any handle is made; a failed set-up leaves
// every fetch without an answer rather than with a half-ready library.
bool libraryReady() {
  // Runs on the first call only, even with several threads fetching; a failure is remembered and
  // not retried.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct Body {
  std::string bytes;
  std::size_t maxBytes = 0;
};

// curl hands over the body in pieces, so the limit is checked against the running total. With
// maxBytes 10 and 8 bytes held, a piece of 2 is taken and a piece of 3 ends the fetch.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* context) {
  auto* body = static_cast<Body*>(context);
  std::size_t length = size * count;
  if (body->bytes.size() + length > body->maxBytes) return 0;  // ends the transfer with an error
  body->bytes.append(data, length);
  return length;
}

std::atomic<bool>& loopbackOnlySetting() {
  // The environment is read once, at first use. setLoopbackOnly also passes through here before it
  // stores, so its value replaces the one from the environment.
  static std::atomic<bool> setting = [] {
    const char* offline = std::getenv("DEFERRO_OFFLINE");
    return offline && std::strcmp(offline, "1") == 0;
  }();
  return setting;
}

bool isLoopbackName(const std::string& host) {
  // Judges the text alone, so no lookup is made. An IPv6 address is taken with or without its URL
  // brackets.
  return host == "localhost" || host == "[::1]" || host == "::1" || host.rfind("127.", 0) == 0;
}

std::string hostOf(const std::string& address) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  char* host = nullptr;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
    return {};
  // curl allocates the host, so it is copied and then released with curl_free.
  std::string name(host);
  curl_free(host);
  return name;
}

// Refuses, once names are resolved, a connection to anything but loopback: a redirect may name
// another host.
curl_socket_t openLoopbackSocket(void*, curlsocktype, curl_sockaddr* address) {
  bool loopback = false;
  if (address->family == AF_INET) {
    auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
    loopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  } else if (address->family == AF_INET6) {
    auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
    loopback = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
  }
  if (!loopback) return CURL_SOCKET_BAD;
  return ::socket(address->family, address->socktype, address->protocol);
}

}  // namespace

void URLLoading::setLoopbackOnly(bool loopbackOnly) {
  loopbackOnlySetting() = loopbackOnly;
}
bool URLLoading::loopbackOnly() {
  return loopbackOnlySetting();
}

std::optional<std::string> URLLoading::fetch(const std::string& address, double timeoutSeconds,
                                             std::size_t maxBytes) {
  if (!libraryReady()) return std::nullopt;
  const bool loopbackOnly = URLLoading::loopbackOnly();
  if (loopbackOnly && !isLoopbackName(hostOf(address))) return std::nullopt;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  if (!handle) return std::nullopt;
  CURL* curl = handle.get();
  // curl reads a timeout of 0 as its default rather than as no time, so 0.0004 seconds, which
  // rounds to 0, becomes 1 millisecond.
  long timeoutMilliseconds = std::max(1L, std::lround(timeoutSeconds * 1000));
  Body body{{}, maxBytes};
  // The chain stops at the first option curl refuses, and the transfer is then not started, so
  // none runs without its limits.
  bool configured =
      curl_easy_setopt(curl, CURLOPT_URL, address.c_str()) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMilliseconds) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMilliseconds) == CURLE_OK &&
      // Timeouts without signals: the host has other threads, and signals would reach them.
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes)) ==
          CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect) == CURLE_OK &&
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body) == CURLE_OK &&
      (!loopbackOnly ||
       curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &openLoopbackSocket) == CURLE_OK);
  if (!configured || curl_easy_perform(curl) != CURLE_OK) return std::nullopt;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // CURLOPT_FAILONERROR fails only statuses from 400 up; a 304, say, gets this far and is refused
  // here.
  if (status < 200 || status > 299) return std::nullopt;
  return std::move(body.bytes);
}
