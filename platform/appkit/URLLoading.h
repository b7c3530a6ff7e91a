// The bytes behind a web address, for the platform's contents-of-URL operations. A fetch runs on
// the calling thread, so it is bounded: a slow or silent server costs at most the time given,
// connecting included, and then counts as no answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class URLLoading {
 public:
  // The body of a successful (2xx) answer to a GET of an http or https address, following
  // redirects only to http and https; nothing for any other scheme, an error status, a body
  // longer than `maxBytes`, or no whole answer within `timeoutSeconds`.
  static std::optional<std::string> fetch(const std::string& address, double timeoutSeconds,
                                          std::size_t maxBytes);

  // A process that must not reach the network (tests, runs on a machine without one) fetches
  // only from this machine's loopback addresses; any other address answers nothing at once,
  // without even a name lookup. On when the environment sets DEFERRO_OFFLINE to 1.
  static void setLoopbackOnly(bool loopbackOnly);
  static bool loopbackOnly();
};
