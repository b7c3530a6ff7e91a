/*
 * Locates the host's resource bundle on disk and looks up English texts in its Host table. The
 * UTF-8 and formatting functions build on hostText, which returns the English key when there is no
 * bundle.
 */
#include "host/bundles/HostStrings.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "platform/foundation/Autoreleased.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* folderName = "MailHost.resources";

// The folder of the library that holds this code: the build folder's host/, or the installed
// prefix's lib/.
fs::path libraryFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&hostResources), &info) || !info.dli_fname) return {};
  std::error_code error;
  // Symbolic links are resolved first, so the parent is the folder that really holds the library.
  fs::path library = fs::canonical(info.dli_fname, error);
  return error ? fs::path() : library.parent_path();
}

}  // namespace

NSBundle* hostResources() {
  // Searched for once per process; a null result is kept too.
  static NSBundle* const bundle = []() -> NSBundle* {
    fs::path folder = libraryFolder();
    if (folder.empty()) return nullptr;
    std::error_code error;
    // For a library in /opt/x/lib this tries /opt/x/lib/MailHost.resources, then
    // /opt/x/share/deferro/MailHost.resources.
    for (const fs::path& candidate :
         {folder / folderName, folder.parent_path() / "share/deferro" / folderName})
      if (fs::is_directory(candidate, error)) return NSBundle::bundleWithPath(candidate.string());
    return nullptr;
  }();
  return bundle;
}

NSString* hostText(const char* english) {
  NSString* key = autoreleased(NSString::make(english));
  NSBundle* bundle = hostResources();
  if (!bundle) return key;
  return bundle->localizedStringForKey(key, key, "Host"_ns);
}

std::string hostTextUTF8(const char* english) {
  return toUTF8(hostText(english));
}

std::string hostFormat(const char* english, std::initializer_list<std::string> values) {
  std::string pattern = hostTextUTF8(english);
  std::string result;
  auto next = values.begin();
  // Only the pattern is scanned, so a "%@" inside a value is not replaced: "%@ of %@" with the
  // single value "2" gives "2 of %@".
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern.compare(at, 2, "%@") == 0 && next != values.end()) {
      result += *next++;
      ++at;
    } else {
      result += pattern[at];
    }
  }
  return result;
}

}  // namespace host
