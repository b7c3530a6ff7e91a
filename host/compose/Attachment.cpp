#include "host/compose/Attachment.h"

#include <magic.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/foundation/FileContents.h"

namespace host {
namespace {

// A cookie is not safe to share between threads; the main thread is the one that attaches, but
// the lock keeps a second caller from harming it.
std::mutex magicMutex;

struct CloseMagic {
  void operator()(magic_t cookie) const { magic_close(cookie); }
};

magic_t cookie() {
  static std::unique_ptr<std::remove_pointer_t<magic_t>, CloseMagic> shared = [] {
    magic_t made = magic_open(MAGIC_MIME_TYPE | MAGIC_NO_CHECK_COMPRESS);
    if (made && magic_load(made, nullptr) != 0) {
      magic_close(made);
      made = nullptr;
    }
    return std::unique_ptr<std::remove_pointer_t<magic_t>, CloseMagic>(made);
  }();
  return shared.get();
}

}  // namespace

std::string mediaTypeOf(const std::string& bytes) {
  std::lock_guard lock(magicMutex);
  const char* type = cookie() ? magic_buffer(cookie(), bytes.data(), bytes.size()) : nullptr;
  std::string found = type ? type : "";
  // libmagic's own words for what it cannot tell are no media type.
  if (found.empty() || found.find('/') == std::string::npos) return "application/octet-stream";
  return found;
}

Outcome<Attachment> readAttachment(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return failure("cannot attach " + path + ": no such file");
  auto bytes = FileContents::read(path);
  if (!bytes) return failure("cannot attach " + path + ": it cannot be read");
  Attachment attachment;
  attachment.name = fs::path(path).filename().string();
  attachment.type = mediaTypeOf(*bytes);
  attachment.bytes = std::move(*bytes);
  return attachment;
}

}  // namespace host
