#include "platform/foundation/NSPathUtilities.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

namespace {

std::mutex homeMutex;
std::string& configuredHome() {
  static std::string home;
  return home;
}

std::string systemHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// The folder of a standard directory below a domain's root; empty for one we do not keep.
std::string relativeFolder(NSSearchPathDirectory directory) {
  switch (directory) {
    case NSApplicationDirectory:
      return "Applications";
    case NSLibraryDirectory:
      return "Library";
    case NSDocumentDirectory:
      return "Documents";
    case NSCachesDirectory:
      return "Library/Caches";
    case NSApplicationSupportDirectory:
      return "Library/Application Support";
    default:
      return "";
  }
}

}  // namespace

std::string homeDirectoryPath() {
  std::lock_guard lock(homeMutex);
  return configuredHome().empty() ? systemHome() : configuredHome();
}

void setHomeDirectoryPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::lock_guard lock(homeMutex);
  configuredHome() = std::move(path);
}

NSString* NSHomeDirectory() {
  return autoreleased(NSString::make(homeDirectoryPath()));
}

NSArray* NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                             NSSearchPathDomainMask domains, BOOL expandTilde) {
  std::vector<rt::Ref<NSString>> paths;
  std::string folder = relativeFolder(directory);
  if (!folder.empty()) {
    if (domains & NSUserDomainMask)
      paths.push_back(NSString::make((expandTilde ? homeDirectoryPath() : "~") + "/" + folder));
    if (domains & NSLocalDomainMask)
      paths.push_back(NSString::make(homeDirectoryPath() + "/" + folder));
  }
  std::vector<id> objects(paths.begin(), paths.end());
  return autoreleased(NSArray::make(objects));
}
