#include "platform/appkit/URLLoading.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// libcurl must be set up once per process, before any handle is made; a failed set-up leaves
// every fetch without an answer rather than with a half-ready library.
bool libraryReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct Body {
  std::string bytes;
  std::size_t maxBytes = 0;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* context) {
  auto* body = static_cast<Body*>(context);
  std::size_t length = size * count;
  if (body->bytes.size() + length > body->maxBytes) return 0;  // ends the transfer with an error
  body->bytes.append(data, length);
  return length;
}

}  // namespace

std::optional<std::string> URLLoading::fetch(const std::string& address, double timeoutSeconds,
                                             std::size_t maxBytes) {
  if (!libraryReady()) return std::nullopt;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  if (!handle) return std::nullopt;
  CURL* curl = handle.get();
  long timeoutMilliseconds = std::max(1L, std::lround(timeoutSeconds * 1000));
  Body body{{}, maxBytes};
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
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body) == CURLE_OK;
  if (!configured || curl_easy_perform(curl) != CURLE_OK) return std::nullopt;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return std::nullopt;
  return std::move(body.bytes);
}
