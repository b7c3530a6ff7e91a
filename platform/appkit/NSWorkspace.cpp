/*
 * Looks up installed applications by bundle identifier, hands out one fixed file icon, and records
 * the addresses a program opens. A lookup walks the search folders, then the sorted applications
 * in each, reading identifiers until one matches. Opening an address logs it, appends it to a list
 * guarded by a mutex, and only then consults the atomic switch that decides whether a browser is
 * started. The list and the switch belong to the whole process, not to the workspace object.
 */
#include "platform/appkit/NSWorkspace.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/appkit/NSImage.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/NSObject.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr NSSize genericIconSize{32, 32};

std::atomic<bool> opensExternally{false};
std::mutex openedMutex;
// Callers hold openedMutex for as long as they use the returned reference, since another thread
// may be appending to the list.
std::vector<std::string>& opened() {
  static std::vector<std::string> addresses;
  return addresses;
}

// The four-iterator form of equal compares lengths too, so "com.a" does not match "com.ab". The
// cast keeps bytes above 127 from reaching tolower as negative values, which it does not accept.
bool sameIdentifier(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// A missing or mistyped dictionary or identifier gives an empty string, which never matches
// because the lookup refuses to search for an empty identifier.
std::string identifierOfApplication(const fs::path& app) {
  id info = PropertyList::fromFile((app / "Contents/Info.plist").string());
  if (!info || !rt::isKindOf(rt::classOf(info), NSDictionary::classObject())) return "";
  id identifier = sel::objectForKey(info, "CFBundleIdentifier"_ns);
  if (!identifier || !rt::isKindOf(rt::classOf(identifier), NSString::classObject())) return "";
  return toUTF8(identifier);
}

// The Applications folders of every domain, each once, in the order the search gives them.
std::vector<std::string> applicationFolders() {
  std::vector<std::string> folders;
  NSArray* found =
      NSSearchPathForDirectoriesInDomains(NSApplicationDirectory, NSAllDomainsMask, YES);
  for (NSUInteger i = 0; i < found->count(); ++i) {
    std::string folder = toUTF8(found->objectAtIndex(i));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

// The applications directly inside a folder, by name, so that the answer does not depend on the
// order the file system lists them in.
std::vector<fs::path> applicationsIn(const std::string& folder) {
  std::vector<fs::path> apps;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (entry.path().extension() == ".app" && entry.is_directory(ignored))
      apps.push_back(entry.path());
  }
  std::sort(apps.begin(), apps.end());
  return apps;
}

// Started without a shell, the address as one argument; the child is reaped in the background so
// that it leaves no zombie behind.
bool openInBrowser(const std::string& address) {
  std::string program = "xdg-open";
  std::vector<char*> arguments = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t child = 0;
  // posix_spawnp returns an error number, so zero means the child was started. The result says no
  // more than that: the exit status of xdg-open is collected by the thread below and dropped.
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0)
    return false;
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace

NSWorkspace* NSWorkspace::sharedWorkspace(Class, SEL) {
  // Kept for the life of the process, like the platform's.
  static NSWorkspace* const shared = rt::make<NSWorkspace>().leak();
  return shared;
}

void NSWorkspace::setOpensURLsExternally(bool opens) {
  opensExternally = opens;
}
bool NSWorkspace::opensURLsExternally() {
  return opensExternally;
}

std::vector<std::string> NSWorkspace::openedURLs() {
  std::lock_guard lock(openedMutex);
  // The return value is copied while the lock is still held, so the caller's list is unaffected by
  // later openings.
  return opened();
}

void NSWorkspace::forgetOpenedURLs() {
  std::lock_guard lock(openedMutex);
  opened().clear();
}

NSString* NSWorkspace::absolutePathForAppBundleWithIdentifier(NSString* identifier) {
  std::string wanted = toUTF8(identifier);
  if (wanted.empty()) return nil;
  for (const std::string& folder : applicationFolders())
    for (const fs::path& app : applicationsIn(folder))
      if (sameIdentifier(identifierOfApplication(app), wanted))
        return autoreleased(NSString::make(app.string()));
  return nil;
}

NSImage* NSWorkspace::iconForFile(NSString*) {
  return autoreleased(rt::make<NSImage>(sel::initWithSize, genericIconSize));
}

BOOL NSWorkspace::openURL(NSURL* url) {
  if (!url) return NO;
  std::string address = toUTF8(url->absoluteString());
  NSLog("NSWorkspace openURL: %s", address.c_str());
  {
    std::lock_guard lock(openedMutex);
    // Recorded before the launch is tried, so the list also holds addresses whose browser could
    // not be started.
    opened().push_back(address);
  }
  if (!opensExternally) return YES;
  return openInBrowser(address) ? YES : NO;
}

DEFERRO_IMPLEMENT(NSWorkspace, NSObject) {
  c.classMethod<&NSWorkspace::sharedWorkspace>(sel::sharedWorkspace);
  c.method<&NSWorkspace::absolutePathForAppBundleWithIdentifier>(
       sel::absolutePathForAppBundleWithIdentifier)
      .method<&NSWorkspace::iconForFile>(sel::iconForFile)
      .method<&NSWorkspace::openURL>(sel::openURL);
}
