// The embedded default transport: a delivered message becomes a maildir message in the mail
// home's Delivered folder, named after its Message-ID and its content, so that delivering the
// same message again replaces it while another message with the same Message-ID stays beside it.
#pragma once

#include <string>

#include "host/store/MailboxNames.h"
#include "host/transport/Transport.h"

namespace host {

// Where a home's local drop keeps what it delivered, for those who read it: a message lands in
// `arrived` (new/), and a reader that has seen it moves it to `seen` (cur/).
struct LocalDropFolders {
  std::string arrived;
  std::string seen;
};

inline LocalDropFolders localDropFoldersOf(const std::string& mailHome) {
  std::string drop = mailHome + "/" + std::string(deliveredFolderName);
  return {drop + "/new", drop + "/cur"};
}

class LocalDropTransport : public Transport {
 public:
  explicit LocalDropTransport(std::string mailHome);

  // Refuses a message without a Message-ID. What lands is what a recipient would get (no Bcc,
  // no DeferroDate). The file lands in Delivered/new whole or not at all,
  // and is on disk when this returns; a copy a reader has moved to Delivered/cur is replaced too.
  Outcome<> deliver(std::string_view rfc5322) override;

 private:
  std::string home_;
  std::string deliveredFolder_;
};

}  // namespace host
