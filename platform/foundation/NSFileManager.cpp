/*
 * Carries out file operations through POSIX calls and std::filesystem and reports failures as
 * NSError objects. Methods with an error slot pass their error numbers to fail(), which translates
 * them to a Cocoa code, fills the slot and returns NO. Folder creation goes through makeFolders(),
 * which returns an errno value instead, and a move between file systems is put together from the
 * copy and remove methods. One shared object serves as the default manager, and the operations
 * keep no state in it.
 */
#include "platform/foundation/NSFileManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

namespace fs = std::filesystem;

NSString* NSFilePosixPermissions() {
  return "NSFilePosixPermissions"_ns;
}

namespace {

id defaultManagerMethod(Class, SEL) {
  return NSFileManager::defaultManager();
}

// The direction matters only for permission errors and unlisted ones: EACCES becomes 513 when
// writing and 257 when reading, whereas ENOENT gives 4 in both cases.
NSInteger cocoaCode(int error, bool writing) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return NSFileNoSuchFileError;
    case EEXIST:
    case ENOTEMPTY:
      return NSFileWriteFileExistsError;
    case EACCES:
    case EPERM:
      return writing ? NSFileWriteNoPermissionError : NSFileReadNoPermissionError;
    default:
      return writing ? NSFileWriteUnknownError : NSFileReadUnknownError;
  }
}

// Returns NO, for the callers' convenience.
BOOL fail(id* slot, int error, bool writing, NSString* path) {
  // The temporary description string lives until the end of this statement, by which time the
  // dictionary has its own reference. A null path simply leaves out the path entry, because pairs
  // with a nil side are skipped.
  auto details = NSDictionary::make({
      {NSLocalizedDescriptionKey(), NSString::make(std::strerror(error)).get()},
      {NSFilePathErrorKey(), path},
  });
  NSError::report(slot, NSCocoaErrorDomain(), cocoaCode(error, writing), details);
  return NO;
}

// On POSIX systems the filesystem library's error values are errno numbers, so the same mapping
// serves both.
BOOL fail(id* slot, const std::error_code& error, bool writing, NSString* path) {
  return fail(slot, error.value(), writing, path);
}

// lstat() looks at a link itself, so a dangling symbolic link counts as present: it can be
// removed, and a copy or move is refused on top of it. fileExistsAtPath() follows links and
// answers NO for the same one.
bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

mode_t requestedMode(NSDictionary* attributes) {
  auto* number = rt::dynamicCast<NSNumber>(
      attributes ? attributes->objectForKey(NSFilePosixPermissions()) : nullptr);
  // The mask drops file-type bits, so 040755 becomes 0755. Without a number under the key, the
  // folder is open to its owner alone.
  return number ? static_cast<mode_t>(number->unsignedIntegerValue() & 07777) : 0700;
}

}  // namespace

NSFileManager* NSFileManager::defaultManager() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static NSFileManager* const shared = [] {
    auto* made = static_cast<NSFileManager*>(rt::createInstance(classObject()));
    // Far from zero in both directions, so no balance of retains and releases ever frees it.
    made->retainCount.store(std::numeric_limits<long>::max() / 2, std::memory_order_relaxed);
    return made;
  }();
  return shared;
}

// Returns 0 or an errno value. Without `intermediate` an existing folder fails with EEXIST; with
// it, an existing folder is a success and keeps its mode.
int NSFileManager::makeFolders(const std::string& path, bool intermediate, mode_t mode) {
  if (path.empty()) return ENOENT;
  if (!intermediate) {
    if (::mkdir(path.c_str(), mode) != 0) return errno;
    // mkdir's mode passes through the umask; the folder must have exactly what was asked.
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
  }
  fs::path target = fs::path(path).lexically_normal();
  // Normalising "/a/b/" keeps the trailing slash and so leaves an empty file name. Its parent is
  // "/a/b", which stops the same folder from being listed twice.
  if (!target.has_filename() && target != target.root_path()) target = target.parent_path();
  std::vector<std::string> missing;
  // Walks up to the nearest folder that exists. For "/a/b/c" with only "/a" present, `missing`
  // becomes "/a/b/c", "/a/b", and the reversed loop below creates the outer one first. A relative
  // path ends the walk when its parent is empty.
  for (fs::path folder = target; !folder.empty(); folder = folder.parent_path()) {
    std::string text = folder.string();
    struct stat info {};
    if (::stat(text.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return ENOTDIR;
      break;
    }
    missing.push_back(text);
    // The root is its own parent, so without this the loop would not end if even the root could
    // not be examined.
    if (folder == folder.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is tolerated because another process may create the folder between the stat() above
    // and this call.
    if (::mkdir(it->c_str(), mode) != 0 && errno != EEXIST) return errno;
    if (::chmod(it->c_str(), mode) != 0) return errno;
  }
  return 0;
}

BOOL NSFileManager::fileExistsAtPath(NSString* path) {
  return fileExistsAtPathIsDirectory(path, nullptr);
}

BOOL NSFileManager::fileExistsAtPathIsDirectory(NSString* path, BOOL* isDirectory) {
  struct stat info {};
  bool found = path && ::stat(path->UTF8String(), &info) == 0;
  // The out parameter is written even when nothing is found, and is then NO.
  if (isDirectory) *isDirectory = found && S_ISDIR(info.st_mode);
  return found;
}

BOOL NSFileManager::createDirectoryAtPath(NSString* path, BOOL intermediate,
                                          NSDictionary* attributes, id* error) {
  if (!path) return fail(error, ENOENT, true, path);
  int failure = makeFolders(path->utf8(), intermediate, requestedMode(attributes));
  return failure ? fail(error, failure, true, path) : YES;
}

BOOL NSFileManager::createFileAtPath(NSString* path, NSData* contents, NSDictionary* attributes) {
  if (!path) return NO;
  // Nil contents are written as zero bytes.
  auto bytes = contents ? contents->span() : std::span<const std::uint8_t>();
  if (!FileContents::write(
          path->utf8(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          true))
    return NO;
  // Without a numeric mode the file keeps the permissions it was written with, unlike new folders,
  // which fall back to 0700. A NO from here means that the contents were written but the mode was
  // not set.
  if (auto* number = rt::dynamicCast<NSNumber>(
          attributes ? attributes->objectForKey(NSFilePosixPermissions()) : nullptr))
    return ::chmod(path->UTF8String(),
                   static_cast<mode_t>(number->unsignedIntegerValue() & 07777)) == 0;
  return YES;
}

NSData* NSFileManager::contentsAtPath(NSString* path) {
  auto bytes = path ? FileContents::read(path->utf8()) : std::nullopt;
  if (!bytes) return nullptr;
  return autoreleased(NSData::make(std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
}

BOOL NSFileManager::removeItemAtPath(NSString* path, id* error) {
  // remove_all() treats a missing path as a success that removed nothing, so absence is tested
  // beforehand to give the caller an error.
  if (!path || !exists(path->utf8())) return fail(error, ENOENT, true, path);
  std::error_code failure;
  fs::remove_all(path->utf8(), failure);
  return failure ? fail(error, failure, true, path) : YES;
}

NSArray* NSFileManager::contentsOfDirectoryAtPath(NSString* path, id* error) {
  std::error_code failure;
  fs::directory_iterator it(path ? path->utf8() : std::string(), failure);
  if (failure) {
    fail(error, failure, false, path);
    return nullptr;
  }
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(failure)) {
    if (failure) break;
    names.push_back(it->path().filename().string());
  }
  // A failed increment() turns the iterator into the end iterator, so the loop can finish with an
  // error pending. Checking again here keeps a partial listing from being returned.
  if (failure) {
    fail(error, failure, false, path);
    return nullptr;
  }
  // Sorted, so that listings read the same on every run and file system.
  std::sort(names.begin(), names.end());
  // Holds a reference to each string until the array has been made; the plain ids passed to it own
  // nothing.
  std::vector<rt::Ref<NSString>> strings;
  for (const std::string& name : names) strings.push_back(NSString::make(name));
  return autoreleased(NSArray::make(std::vector<id>(strings.begin(), strings.end())));
}

BOOL NSFileManager::moveItemAtPath(NSString* from, NSString* to, id* error) {
  if (!from || !exists(from->utf8())) return fail(error, ENOENT, true, from);
  // rename() would silently replace an existing file, so an occupied destination is refused first.
  if (!to || exists(to->utf8())) return fail(error, EEXIST, true, to);
  if (::rename(from->UTF8String(), to->UTF8String()) == 0) return YES;
  if (errno != EXDEV) return fail(error, errno, true, to);
  // Across file systems a move is a copy that, once whole, replaces the original.
  if (!copyItemAtPath(from, to, error)) return NO;
  // The original goes only after a successful copy. If its removal fails, the finished copy stays
  // and the result is NO.
  return removeItemAtPath(from, error);
}

BOOL NSFileManager::copyItemAtPath(NSString* from, NSString* to, id* error) {
  if (!from || !exists(from->utf8())) return fail(error, ENOENT, false, from);
  if (!to || exists(to->utf8())) return fail(error, EEXIST, true, to);
  // The clean-up has its own error code, so that its outcome cannot overwrite the reason the copy
  // failed, which is what the caller is told.
  std::error_code failure, ignored;
  // Symbolic links are copied as links, not as the files they point to.
  fs::copy(from->utf8(), to->utf8(), fs::copy_options::recursive | fs::copy_options::copy_symlinks,
           failure);
  if (!failure) return YES;
  // A partial copy is no copy.
  fs::remove_all(to->utf8(), ignored);
  return fail(error, failure, true, to);
}

DEFERRO_IMPLEMENT(NSFileManager, NSObject) {
  c.method<&NSFileManager::fileExistsAtPath>(sel::fileExistsAtPath)
      .method<&NSFileManager::fileExistsAtPathIsDirectory>(sel::fileExistsAtPath_isDirectory)
      .method<&NSFileManager::createDirectoryAtPath>(
          "createDirectoryAtPath:withIntermediateDirectories:attributes:error:")
      .method<&NSFileManager::createFileAtPath>(sel::createFileAtPath_contents_attributes)
      .method<&NSFileManager::contentsAtPath>(sel::contentsAtPath)
      .method<&NSFileManager::removeItemAtPath>(sel::removeItemAtPath_error)
      .method<&NSFileManager::contentsOfDirectoryAtPath>(sel::contentsOfDirectoryAtPath_error)
      .method<&NSFileManager::moveItemAtPath>(sel::moveItemAtPath_toPath_error)
      .method<&NSFileManager::copyItemAtPath>(sel::copyItemAtPath_toPath_error);
  c.classMethod<&defaultManagerMethod>(sel::defaultManager);
}
