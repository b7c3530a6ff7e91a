#include "host/transport/LocalDropTransport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "host/store/AtomicFile.h"
#include "host/store/MailboxNames.h"
#include "host/store/MaildirNames.h"
#include "host/support/HomeFolders.h"
#include "host/transport/Envelope.h"
#include "host/transport/Sha256.h"
#include "platform/foundation/Clock.h"

namespace host {
namespace {

constexpr mode_t privateFolderMode = 0700;

Failure systemFailure(const std::string& what, int error) {
  return failure(what + ": " + std::error_code(error, std::generic_category()).message());
}

// Readers of a maildir move what they have seen from new/ to cur/, adding flags to its name.
void removeCopiesInCur(const std::string& curFolder, const std::string& name) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(curFolder, ignored)) {
    std::string entryName = entry.path().filename().string();
    if (maildirUniqueName(entryName) == name) ::unlink(entry.path().c_str());
  }
}

}  // namespace

LocalDropTransport::LocalDropTransport(std::string mailHome)
    : home_(std::move(mailHome)),
      deliveredFolder_(home_ + "/" + std::string(deliveredFolderName)) {}

Outcome<> LocalDropTransport::deliver(std::string_view rfc5322) {
  auto messageId = headerValue(rfc5322, "Message-ID");
  if (!messageId || messageId->empty()) {
    lastFailureKind_ = FailureKind::permanent;
    return failure("the message has no Message-ID");
  }

  for (const char* folder : {"", "/cur", "/new", "/tmp"}) {
    std::string path = deliveredFolder_ + folder;
    if (::mkdir(path.c_str(), privateFolderMode) != 0 && errno != EEXIST)
      return systemFailure("cannot make " + path, errno);
  }

  if (Outcome<> safe = checkMaildir(home_, deliveredFolder_); !safe)
    return failure("cannot deliver: " + safe.reason());

  std::string copy = forRecipients(rfc5322);
  // By the Message-ID and the content together: the same message delivered again (after a crash
  // before its move into Sent) replaces its own file, and two different messages that happen to
  // carry one Message-ID both stay.
  std::string name = sha256Hex(*messageId) + "." + sha256Hex(copy);
  // The file's time says when it was delivered, on the host's clock (virtual when it runs on
  // one), as a maildir file's does.
  Outcome<> written =
      writeFileAtomically(deliveredFolder_ + "/new/" + name, copy, deliveredFolder_ + "/tmp",
                          Clock::now() + Clock::referenceDateFrom1970);
  if (!written) return failure("cannot deliver: " + written.reason());
  removeCopiesInCur(deliveredFolder_ + "/cur", name);
  return {};
}

}  // namespace host
