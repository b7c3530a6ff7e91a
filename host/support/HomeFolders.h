// Which folders and files of a mail home the host may take mail from, load code from or write
// to. Each must belong to the user the process runs as, may be written by nobody else (no group
// or other write bit), and is reached from the home without following a symbolic link: a link, or
// a folder another user can change, would let someone else choose what the host reads, runs or
// writes with the owner's rights. Once every folder from the home down is checked so, only the
// owner can change what a path names, so the paths can be used as they are after the check.
#pragma once

#include <string>
#include <string_view>

#include "host/support/Outcome.h"

namespace host {

// The folder at `top` (followed if a link: it is the place the person named) and each folder
// from there down to `path` (opened one by one with O_NOFOLLOW): all of them folders of this
// user that no one else can write to. The failure is one line naming the path and what is wrong
// with it, its mode or its owner. A `path` that is not under `top` is checked on its own. With
// `missingIsFine`, a folder that does not exist yet passes (what is there up to it is checked).
Outcome<> checkFolderBelow(const std::string& top, const std::string& path,
                           bool missingIsFine = false);

// A maildir (the folder and its cur/, new/ and tmp/) checked as checkFolderBelow checks it.
Outcome<> checkMaildir(const std::string& top, const std::string& folder);

// Every entry under `folder`, itself included: no symbolic link, and each folder and file this
// user's, writable by no one else. For a bundle, whose every file may become code or the
// resources code trusts.
Outcome<> checkTree(const std::string& folder);

// A regular file opened without following a link and without waiting on a FIFO or a device
// (O_NONBLOCK, cleared once it is known to be a file); -1 with errno set otherwise (ELOOP for a
// link, EINVAL for what is not a regular file).
int openRegularNoFollow(const std::string& path, int flags, mode_t mode = 0600);

}  // namespace host
