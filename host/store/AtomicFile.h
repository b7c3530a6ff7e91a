// Durable file writes for mail folders: a new or replaced file is written beside its place and
// renamed into it, and a file changes folders by one rename, so at every moment a reader (or a
// host restarted after a crash) finds each file whole and in exactly one place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/support/Outcome.h"

namespace host {

// Writes `bytes` to a new private (0600) file in `tmpFolder`, flushes it to the disk, renames it
// to `path` (replacing a file of that name) and flushes `path`'s folder. `tmpFolder` must be on
// the same file system as `path`. On failure nothing is left in `tmpFolder`, `path` is as it
// was, and the failure says what went wrong in one line. With `modifiedAt` (seconds since 1970),
// the file carries that time from before it is renamed into place.
Outcome<> writeFileAtomically(const std::string& path, std::string_view bytes,
                              const std::string& tmpFolder,
                              std::optional<double> modifiedAt = std::nullopt);

// Renames `from` to `to`, refusing to replace a file at `to`, then flushes the folder of `to`
// and the folder of `from`. Nothing is copied. The failure says in one line why.
Outcome<> moveFileDurably(const std::string& from, const std::string& to);

// Removes the file and flushes its folder. The failure says in one line why.
Outcome<> removeFileDurably(const std::string& path);

// The folder that holds `path` ("." for a bare name).
std::string folderOf(const std::string& path);

// Flushes a folder: a rename into it, or a file made in it, is on the disk only once the folder
// is. For files that grow in place (a journal) as much as for the writes above.
Outcome<> flushFolder(const std::string& folder);

}  // namespace host
