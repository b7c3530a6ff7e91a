/*
 * Loads the plug-in bundles of one folder and returns each with its principal class. The folder is
 * checked first, and a failure there loads nothing. After that each bundle stands alone: its tree
 * is checked, its property list and executable are looked for, and only then is its code loaded. A
 * bundle that fails is skipped and the rest still load.
 */
#include "host/bundles/MailBundleLoader.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "host/support/HomeFolders.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view bundleExtension = ".mailbundle";

std::vector<fs::path> bundleFolders(const std::string& folder) {
  std::vector<fs::path> found;
  // A folder that is missing or unreadable sets the error and gives an end iterator, so the list
  // is empty.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (entry.path().extension() == bundleExtension && entry.is_directory(ignored))
      found.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the load order the same at every start.
  std::sort(found.begin(), found.end());
  return found;
}

void refuse(const fs::path& bundle, const std::string& reason) {
  NSLog("Cannot load bundle %s: %s", bundle.string().c_str(), reason.c_str());
}

// The bundle's principal class, or null after one line in the log saying why there is none.
Class principalClassOf(const fs::path& path) {
  NSBundle* bundle = NSBundle::bundleWithPath(path.string());
  std::error_code ignored;
  if (!bundle || !fs::is_regular_file(path / "Contents" / "Info.plist", ignored) ||
      sel::count(sel::infoDictionary(bundle)) == 0) {
    refuse(path, "no readable Contents/Info.plist");
    return nullptr;
  }
  if (!bundle->executablePath()) {
    refuse(path, "no executable named by CFBundleExecutable in Contents/MacOS");
    return nullptr;
  }
  if (!bundle->load()) return nullptr;  // the bundle logs what the loader said
  Class principal = bundle->principalClass();
  if (!principal) {
    // Tells a named class that was not found from a missing name; a value that is not a string
    // counts as missing.
    NSString* name =
        rt::dynamicCast<NSString>(bundle->objectForInfoDictionaryKey("NSPrincipalClass"_ns));
    refuse(path, name ? "no principal class " + toUTF8(name) : std::string("no NSPrincipalClass"));
  }
  return principal;
}

}  // namespace

std::vector<LoadedBundle> loadMailBundles(const std::string& bundlesFolder) {
  std::vector<LoadedBundle> loaded;
  // Code that another user could have put or changed there would run with this user's rights.
  if (Outcome<> safe =
          checkFolderBelow(fs::path(bundlesFolder).parent_path().string(), bundlesFolder, true);
      !safe) {
    NSLog("No bundle is loaded: %s", safe.reason().c_str());
    return loaded;
  }
  for (const fs::path& path : bundleFolders(bundlesFolder)) {
    rt::AutoreleasePool pool;
    // Must come before principalClassOf, which loads the bundle's code.
    if (Outcome<> safe = checkTree(path.string()); !safe) {
      refuse(path, safe.reason());
      continue;
    }
    Class principal = principalClassOf(path);
    if (!principal) continue;
    // The Objective-C runtime runs a class's +initialize at its first message, so this send lets
    // the plug-in set itself up before the caller goes through the registered bundles.
    sel::class_(principal);
    loaded.push_back({path.string(), principal});
  }
  return loaded;
}

}  // namespace host
