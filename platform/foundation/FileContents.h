// Whole-file reads and writes for the platform's "contents of file" operations. An atomic write
// goes to a temporary file beside the target and is renamed over it, so a reader sees the old
// file or the new one, never a part of either.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

class FileContents {
 public:
  // The bytes of a regular file; nothing when it cannot be read. Without `followLinks`, a
  // symbolic link at `path` is refused too (for files of a private folder, where a link could
  // lead anywhere).
  static std::optional<std::string> read(const std::string& path, bool followLinks = true);

  // A descriptor of `path` opened for reading, or for appending when `append` is set (then made
  // 0600 when it is new), only when it is a regular file; -1 otherwise, with errno set. Opening
  // never blocks: a FIFO or a device planted where a file should be is refused, not waited on.
  // Without `followLinks`, a symbolic link at `path` is refused (errno ELOOP).
  static int openRegular(const std::string& path, bool append = false, bool followLinks = true);
  // The same for any open(2) `flags` and creation `mode`: a descriptor only of a regular file,
  // opened without blocking and then made blocking again; -1 otherwise, with errno set.
  static int openRegularWith(const std::string& path, int flags, mode_t mode);

  // Writes all of `bytes` to `fd`, going on after an interruption; false, with errno set, when
  // a write fails.
  static bool writeAll(int fd, std::string_view bytes);

  // True when all of `bytes` reached the file. A non-atomic write truncates and fills the target
  // in place. Either keeps the mode of a file that is replaced.
  static bool write(const std::string& path, std::string_view bytes, bool atomically);
};
