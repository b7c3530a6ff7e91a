// The embedded default transport: a delivered message becomes a maildir message in the mail
// home's Delivered folder, named after its Message-ID, so that delivering it again replaces it.
#pragma once

#include <string>

#include "host/transport/Transport.h"

namespace host {

class LocalDropTransport : public Transport {
 public:
  explicit LocalDropTransport(std::string mailHome);

  // Refuses a message without a Message-ID. The file lands in Delivered/new whole or not at all,
  // and is on disk when this returns; a copy a reader has moved to Delivered/cur is replaced too.
  Outcome<> deliver(std::string_view rfc5322) override;

 private:
  std::string deliveredFolder_;
};

}  // namespace host
