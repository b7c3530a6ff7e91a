// A file attached to a compose window: its name as the message gives it, its media type as
// libmagic reads it from the bytes (not from the name, which says nothing reliable), and the
// bytes as they were when it was attached.
#pragma once

#include <string>

#include "host/support/Outcome.h"

namespace host {

struct Attachment {
  std::string name;  // the file's own name, without its folder
  std::string type;  // "application/pdf"; "application/octet-stream" when libmagic cannot tell
  std::string bytes;
};

// The regular file at `path`, read whole; why not when it cannot be read or is no regular file.
Outcome<Attachment> readAttachment(const std::string& path);

// The media type of the bytes, as libmagic reads them.
std::string mediaTypeOf(const std::string& bytes);

}  // namespace host
