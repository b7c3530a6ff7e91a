// Images from addresses: files are read, web addresses are fetched from a server on this
// machine, and a server that never answers costs no more than the fetch's time limit.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/appkit/NSImage.h"
#include "platform/appkit/URLLoading.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/runtime/NSObject.h"

using namespace std::literals;

namespace {

// A PNG signature and header chunk: 16 × 12 pixels.
const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c\x08\x06\0\0\0"s;

std::string answer(const std::string& status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// An HTTP server on the loopback interface that answers every request by its path, or, with
// no answer to give, holds the connection open and says nothing.
class LocalServer {
 public:
  using Answer = std::function<std::string(const std::string& path)>;

  explicit LocalServer(Answer answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no local server";
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LocalServer() {
    ::shutdown(listener_, SHUT_RDWR);  // wakes the accept
    thread_.join();
    for (int connection : held_) ::close(connection);
    ::close(listener_);
  }

  std::string address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve() {
    for (;;) {
      int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, n);
      }
      std::string path = request.substr(4, request.find(' ', 4) - 4);  // after "GET "
      std::string reply = answer_(path);
      if (reply.empty()) {
        held_.push_back(connection);
        continue;
      }
      ssize_t written = ::write(connection, reply.data(), reply.size());
      (void)written;
      ::close(connection);
    }
  }

  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<int> held_;
};

rt::Ref<NSImage> imageAt(const std::string& address) {
  return rt::make<NSImage>(sel::initWithContentsOfURL, NSURL::make(address).get());
}

}  // namespace

TEST(ImageFromURL, WebAnswersGiveAnImageOnlyForSuccessAndNeverLeaveHttp) {
  std::string pngFile = testing::TempDir() + "served.png";
  std::ofstream(pngFile, std::ios::binary) << png;
  LocalServer server([&](const std::string& path) {
    if (path == "/icon.png") return answer("200 OK", "Content-Type: image/png\r\n", png);
    if (path == "/moved") return answer("302 Found", "Location: /icon.png\r\n", "");
    if (path == "/to-file") return answer("302 Found", "Location: file://" + pngFile + "\r\n", "");
    if (path == "/text") return answer("200 OK", "Content-Type: text/plain\r\n", "no picture");
    return answer("404 Not Found", "", "missing");
  });
  struct Case {
    const char* path;
    bool image;
  };
  for (Case c : {Case{"/icon.png", true}, Case{"/moved", true}, Case{"/missing.png", false},
                 Case{"/text", false}, Case{"/to-file", false}}) {
    auto image = imageAt(server.address(c.path));
    EXPECT_EQ(bool(image), c.image) << c.path;
    if (image) {
      EXPECT_EQ(sel::size(image), NSMakeSize(16, 12)) << c.path;
    }
  }
  std::remove(pngFile.c_str());
}

TEST(ImageFromURL, FilesAreReadAndOtherSchemesGiveNothing) {
  std::string pngFile = testing::TempDir() + "local.png";
  std::ofstream(pngFile, std::ios::binary) << png;
  auto image = imageAt("file://" + pngFile);
  ASSERT_TRUE(image);
  EXPECT_EQ(sel::size(image), NSMakeSize(16, 12));
  EXPECT_EQ(toUTF8(sel::path(image)), pngFile);
  EXPECT_FALSE(imageAt("ftp://127.0.0.1/icon.png"));
  EXPECT_FALSE(rt::make<NSImage>(sel::initWithContentsOfURL, nullptr));
  std::remove(pngFile.c_str());
}

// Offline, only this machine is asked: another host answers nothing at once, and a redirect
// away from this machine is not followed.
TEST(ImageFromURL, OfflineOnlyLoopbackAddressesAreFetched) {
  ASSERT_TRUE(URLLoading::loopbackOnly());  // the tests run with DEFERRO_OFFLINE=1
  LocalServer server([&](const std::string& path) {
    if (path == "/icon.png") return answer("200 OK", "Content-Type: image/png\r\n", png);
    return answer("302 Found", "Location: http://192.0.2.1/icon.png\r\n", "");
  });
  EXPECT_TRUE(imageAt(server.address("/icon.png")));
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(imageAt("http://192.0.2.1/icon.png"));  // a documentation-only address
  EXPECT_FALSE(imageAt(server.address("/away")));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 150ms);
}

// The one test that waits on the real clock: a fetch must give up on a silent server.
TEST(ImageFromURL, AServerThatNeverAnswersCostsOnlyTheTimeLimit) {
  EXPECT_EQ(NSImage::urlLoadTimeout(), NSImage::defaultURLLoadTimeout);
  LocalServer silent([](const std::string&) { return std::string(); });
  NSImage::setURLLoadTimeout(0.2);
  auto started = std::chrono::steady_clock::now();
  auto image = imageAt(silent.address("/icon.png"));
  auto waited = std::chrono::steady_clock::now() - started;
  NSImage::setURLLoadTimeout(NSImage::defaultURLLoadTimeout);
  EXPECT_FALSE(image);
  EXPECT_GE(waited, 150ms);
  EXPECT_LT(waited, 900ms);
}
