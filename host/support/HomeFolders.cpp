/*
 * Checks ownership, write permission and links for folders, maildirs and whole trees before they
 * are used. checkFolderBelow walks down from the top one component at a time, opening each folder
 * relative to the descriptor of the one before and checking the opened descriptor, not the path.
 * checkMaildir repeats that walk for four folders, while checkTree recurses over everything below
 * a folder. The first failure ends a check and is handed back as its one-line reason.
 */
#include "host/support/HomeFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/foundation/FileContents.h"

namespace host {
namespace {

std::string modeText(mode_t mode) {
  char text[8];
  // The mask drops the file type bits: 0100775 is shown as 0775.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

Outcome<> checkOwnedPrivate(const struct stat& info, const std::string& path) {
  uid_t user = ::geteuid();
  if (info.st_uid != user)
    return failure("refusing " + path + ": it is owned by UID " + std::to_string(info.st_uid) +
                   ", not by UID " + std::to_string(user) + " that runs the host");
  // A link's own mode bits are left out, since Linux reports them as 0777 whatever the link points
  // to.
  if (!S_ISLNK(info.st_mode) && (info.st_mode & (S_IWGRP | S_IWOTH)))
    return failure("refusing " + path + ": its mode " + modeText(info.st_mode) +
                   " lets other users write to it");
  return {};
}

Outcome<> checkDescriptor(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failure("refusing " + path + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return failure("refusing " + path + ": it is not a folder");
  return checkOwnedPrivate(info, path);
}

// Why `name` in the folder `at` could not be opened as a folder.
Failure whyNotOpened(int at, const std::string& name, const std::string& path, int error) {
  // A second look, without following a link, gives a clearer reason than the open's error code.
  // That code comes in as an argument because this call may overwrite errno.
  struct stat info {};
  if (::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode))
      return failure("refusing " + path +
                     ": it is a symbolic link, and the host follows none in its home");
    if (!S_ISDIR(info.st_mode)) return failure("refusing " + path + ": it is not a folder");
  }
  return failure("refusing " + path + ": " + std::strerror(error));
}

// Owns one descriptor and closes it on every return path; copying is barred because two owners
// would close it twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

}  // namespace

Outcome<> checkFolderBelow(const std::string& top, const std::string& path, bool missingIsFine) {
  namespace fs = std::filesystem;
  // Worked out from the text alone: for top /h, the path /h/a/b gives a/b, /h gives ".", and /x
  // gives ../x, which counts as not under it.
  fs::path below = fs::path(path).lexically_relative(top);
  bool under = !below.empty() && *below.begin() != "..";
  std::string start = under ? top : path;
  Descriptor folder(::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    if (errno == ENOENT && missingIsFine) return {};
    return failure("refusing " + start + ": " + std::strerror(errno));
  }
  if (Outcome<> checked = checkDescriptor(folder.get(), start); !checked) return checked;
  if (!under || below == ".") return {};
  std::string reached = top;
  for (const fs::path& component : below) {
    std::string name = component.string();
    if (name.empty() || name == ".") continue;
    reached += "/" + name;
    // Opened relative to the parent's descriptor, so renaming a folder higher up cannot redirect
    // the walk. O_NOFOLLOW makes a link fail here, while the top above is opened without it.
    int next =
        ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      if (errno == ENOENT && missingIsFine) return {};
      return whyNotOpened(folder.get(), name, reached, errno);
    }
    // The parent is closed only now, as both the open and whyNotOpened need it.
    folder.reset(next);
    if (Outcome<> checked = checkDescriptor(folder.get(), reached); !checked) return checked;
  }
  return {};
}

Outcome<> checkMaildir(const std::string& top, const std::string& folder) {
  // The empty part checks the maildir itself before its subfolders.
  for (const char* part : {"", "/cur", "/new", "/tmp"})
    if (Outcome<> checked = checkFolderBelow(top, folder + part); !checked) return checked;
  return {};
}

Outcome<> checkTree(const std::string& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    return failure("refusing " + folder + ": " + std::strerror(errno));
  if (S_ISLNK(info.st_mode))
    return failure("refusing " + folder +
                   ": it is a symbolic link, and the host follows none in its home");
  // Runs before the type test, so plain files are checked for owner and mode as well.
  if (Outcome<> checked = checkOwnedPrivate(info, folder); !checked) return checked;
  if (!S_ISDIR(info.st_mode)) return {};
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return failure("refusing " + folder + ": " + std::strerror(errno));
  Outcome<> result;
  while (const dirent* item = ::readdir(listing)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    // Leaves the loop rather than returning, so that the listing is closed on failure too. An
    // empty folder keeps the initial success.
    if (result = checkTree(folder + "/" + name); !result) break;
  }
  ::closedir(listing);
  return result;
}

int openRegularNoFollow(const std::string& path, int flags, mode_t mode) {
  return FileContents::openRegularWith(path, flags | O_NOFOLLOW, mode);
}

}  // namespace host
