#include "platform/foundation/NSUserDefaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/NSObject.h"

namespace {

struct SharedDefaults {
  std::mutex mutex;
  std::string path;
  rt::Ref<NSUserDefaults> defaults;
};

// Never destroyed: static destructors at exit may still reach the defaults.
SharedDefaults& shared() {
  static SharedDefaults* const state = new SharedDefaults;
  return *state;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// An exclusive lock on `<path>.lock` for as long as it lives. The property list cannot carry the
// lock itself, since every write replaces it by a rename. A flock belongs to an open file
// description and each lock opens the file anew, so threads and objects of one process wait for
// each other as processes do. Where no lock file can be made, the change goes ahead unlocked.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    if (path.empty()) return;
    NSFileManager::makeFolders(folderOf(path), true);
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

bool readAll(int fd, std::string& bytes) {
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

id standardUserDefaultsMethod(Class, SEL) {
  return NSUserDefaults::standardUserDefaults();
}
void resetStandardUserDefaultsMethod(Class, SEL) {
  NSUserDefaults::resetStandardUserDefaults();
}

}  // namespace

struct NSUserDefaults::FileVersion {
  // `unknown` when the file is there but could not be read at all (no permission, not a file):
  // nothing can be said about it, so nothing changes.
  enum State { absent, readable, damaged, unknown };
  State state = unknown;
  int error = 0;  // when unknown
  FileStamp stamp;
  NSDictionary* values = nullptr;  // autoreleased; when readable

  static FileStamp stampOf(const struct stat& info) {
    return {true,         info.st_dev,         info.st_ino,
            info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  }

  // The stamp of what is at `path` now (one that does not exist when nothing is), or nothing
  // when that cannot be told.
  static std::optional<FileStamp> stampAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return stampOf(info);
    if (errno == ENOENT || errno == ENOTDIR) return FileStamp{};
    return std::nullopt;
  }

  // The stamp is taken from the open file, so it belongs to the bytes read even when another
  // process renames a new version into place meanwhile; and before reading, so that an edit in
  // place the read overlaps shows as a change at the next look.
  static FileVersion read(const std::string& path) {
    // Not through a link: a link in a private folder is someone's doing, and may lead anywhere.
    int fd = FileContents::openRegular(path, false, false);
    FileVersion file;
    if (fd < 0) {
      file.error = errno;
      if (errno == ENOENT || errno == ENOTDIR) file.state = absent;
      return file;
    }
    struct stat info {};
    std::string bytes;
    bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAll(fd, bytes);
    file.error = errno;
    ::close(fd);
    if (!whole) return file;
    file.stamp = stampOf(info);
    file.values = rt::dynamicCast<NSDictionary>(PropertyList::fromBytes(bytes));
    file.state = file.values ? readable : damaged;
    return file;
  }
};

// Empty layers from the start, so that an object nobody sent init to still answers safely.
NSUserDefaults::NSUserDefaults()
    : values_(NSMutableDictionary::make().leak()),
      registered_(NSMutableDictionary::make().leak()) {}

NSUserDefaults::~NSUserDefaults() {
  rt::releaseObject(values_);
  rt::releaseObject(registered_);
}

void NSUserDefaults::configure(const std::string& mailHome, const std::string& domain) {
  setHomeDirectoryPath(mailHome);
  {
    std::lock_guard lock(shared().mutex);
    shared().path = mailHome.empty() || domain.empty()
                        ? std::string()
                        : mailHome + "/Library/Preferences/" + domain + ".plist";
  }
  resetStandardUserDefaults();
}

void NSUserDefaults::resetStandardUserDefaults() {
  rt::Ref<NSUserDefaults> dropped;  // released after the lock is let go
  std::lock_guard lock(shared().mutex);
  dropped = std::move(shared().defaults);
}

NSUserDefaults* NSUserDefaults::standardUserDefaults() {
  rt::Ref<NSUserDefaults> defaults;
  {
    std::lock_guard lock(shared().mutex);
    if (!shared().defaults) shared().defaults = make(shared().path);
    defaults = shared().defaults;
  }
  // Whoever holds it keeps it through a reset that happens meanwhile.
  return autoreleased(std::move(defaults));
}

rt::Ref<NSUserDefaults> NSUserDefaults::make(const std::string& path) {
  auto defaults = rt::adopt(static_cast<NSUserDefaults*>(rt::createInstance(classObject())));
  defaults->load(path);
  return defaults;
}

id NSUserDefaults::init() {
  std::string path;
  {
    std::lock_guard lock(shared().mutex);
    path = shared().path;
  }
  load(path);
  return this;
}

void NSUserDefaults::load(const std::string& path) {
  std::lock_guard lock(mutex_);
  path_ = path;
  rt::AutoreleasePool pool;
  if (!path.empty()) adoptLocked(FileVersion::read(path));
}

void NSUserDefaults::refreshLocked() {
  if (path_.empty()) return;
  std::optional<FileStamp> now = FileVersion::stampAt(path_);
  if (!now || *now == stamp_) return;
  rt::AutoreleasePool pool;
  adoptLocked(FileVersion::read(path_));
}

void NSUserDefaults::adoptLocked(const FileVersion& file) {
  switch (file.state) {
    case FileVersion::absent:
    case FileVersion::readable: {
      // Only the top level changes; the values in it are handed out and must stay as they are.
      auto* values = file.values ? static_cast<NSMutableDictionary*>(file.values->mutableCopy())
                                 : NSMutableDictionary::make().leak();
      rt::releaseObject(values_);
      values_ = values;
      stamp_ = file.stamp;
      break;
    }
    case FileVersion::damaged:
      // The values read before (if any) stay, and this version is not read again.
      stamp_ = file.stamp;
      becomeReadOnlyLocked("it is not a property list");
      break;
    case FileVersion::unknown:
      becomeReadOnlyLocked(file.error == ELOOP    ? "it is a symbolic link"
                           : file.error == EINVAL ? "it is not a regular file"
                                                  : std::strerror(file.error));
      break;
  }
}

void NSUserDefaults::becomeReadOnlyLocked(const std::string& why) {
  if (unreadable_) return;
  unreadable_ = "the preferences file " + path_ + " cannot be read (" + why + ")";
  NSLog("%s; it is left as it is and nothing is written to it by this process",
        unreadable_->c_str());
}

std::optional<std::string> NSUserDefaults::unreadableReason() {
  std::lock_guard lock(mutex_);
  return unreadable_;
}

id NSUserDefaults::objectForKey(NSString* key) {
  if (!key) return nullptr;
  id value;
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    value = values_->objectForKey(key);
    if (!value) value = registered_->objectForKey(key);
    rt::retainObject(value);
  }
  // Kept alive for the caller even if another thread replaces it at once.
  return value ? rt::autoreleaseObject(value) : nullptr;
}

NSString* NSUserDefaults::stringForKey(NSString* key) {
  id value = objectForKey(key);
  if (auto* string = rt::dynamicCast<NSString>(value)) return string;
  if (auto* number = rt::dynamicCast<NSNumber>(value)) return number->stringValue();
  return nullptr;
}

NSArray* NSUserDefaults::arrayForKey(NSString* key) {
  return rt::dynamicCast<NSArray>(objectForKey(key));
}

NSDictionary* NSUserDefaults::dictionaryForKey(NSString* key) {
  return rt::dynamicCast<NSDictionary>(objectForKey(key));
}

NSData* NSUserDefaults::dataForKey(NSString* key) {
  return rt::dynamicCast<NSData>(objectForKey(key));
}

// Numbers read as themselves, and strings by their leading number as the platform reads them;
// anything else is zero.
NSInteger NSUserDefaults::integerForKey(NSString* key) {
  id value = objectForKey(key);
  if (auto* number = rt::dynamicCast<NSNumber>(value)) return number->integerValue();
  if (auto* string = rt::dynamicCast<NSString>(value)) return string->integerValue();
  return 0;
}

double NSUserDefaults::doubleForKey(NSString* key) {
  id value = objectForKey(key);
  if (auto* number = rt::dynamicCast<NSNumber>(value)) return number->doubleValue();
  if (auto* string = rt::dynamicCast<NSString>(value)) return string->doubleValue();
  return 0;
}

BOOL NSUserDefaults::boolForKey(NSString* key) {
  id value = objectForKey(key);
  if (auto* number = rt::dynamicCast<NSNumber>(value)) return number->boolValue();
  if (auto* string = rt::dynamicCast<NSString>(value)) return string->boolValue();
  return NO;
}

void NSUserDefaults::setObjectForKey(id value, NSString* key) {
  if (!key) return;
  // A copy all the way down, so that a mutable value changed later does not change the setting
  // behind the defaults' back, and values read back are never mutable.
  id stored = value ? PropertyList::deepCopy(value) : nullptr;
  if (value && !stored) {
    NSLog("Attempt to set a non-property-list object %@ as an NSUserDefaults value for key %@",
          value, static_cast<id>(key));
    return;
  }
  change(key, stored);
}

void NSUserDefaults::setIntegerForKey(NSInteger value, NSString* key) {
  change(key, NSNumber::make(value));
}

void NSUserDefaults::setBoolForKey(BOOL value, NSString* key) {
  change(key, NSNumber::make(value));
}

void NSUserDefaults::setDoubleForKey(double value, NSString* key) {
  change(key, NSNumber::make(value));
}

void NSUserDefaults::removeObjectForKey(NSString* key) {
  change(key, nullptr);
}

void NSUserDefaults::change(NSString* key, id value) {
  if (!key) return;
  sel::willChangeValueForKey(this, key);
  {
    // Waited for before mutex_ is taken, so that this object's readers never wait on another
    // process.
    FileLock fileLock(path_);
    std::lock_guard lock(mutex_);
    rt::AutoreleasePool pool;
    // On top of the file as it is now, not as this object last saw it, and only this one key.
    if (!path_.empty()) adoptLocked(FileVersion::read(path_));
    if (value)
      values_->setObjectForKey(value, key);
    else
      values_->removeObjectForKey(key);
    // No other writer can come between the write and the stamp. A write that fails keeps the
    // change in memory, over the version it was read from.
    if (!path_.empty() && !unreadable_ && PropertyList::writeToFile(values_, path_, true))
      if (auto written = FileVersion::stampAt(path_)) stamp_ = *written;
  }
  sel::didChangeValueForKey(this, key);
}

void NSUserDefaults::registerDefaults(NSDictionary* defaults) {
  if (!defaults) return;
  std::vector<rt::Ref<NSString>> shown;  // keys whose visible value the registration changes
  {
    std::lock_guard lock(mutex_);
    refreshLocked();
    for (const auto& entry : *defaults) {
      auto* key = rt::dynamicCast<NSString>(entry.key);
      if (key && !values_->objectForKey(key)) shown.emplace_back(key);
    }
  }
  for (NSString* key : shown) sel::willChangeValueForKey(this, key);
  {
    std::lock_guard lock(mutex_);
    registered_->addEntriesFromDictionary(defaults);
  }
  for (NSString* key : shown) sel::didChangeValueForKey(this, key);
}

NSDictionary* NSUserDefaults::persistentValues() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return autoreleased(rt::adopt(static_cast<NSDictionary*>(sel::copy(values_))));
}

NSDictionary* NSUserDefaults::dictionaryRepresentation() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  auto merged = rt::adopt(static_cast<NSMutableDictionary*>(registered_->mutableCopy()));
  merged->addEntriesFromDictionary(values_);
  return autoreleased(rt::adopt(static_cast<NSDictionary*>(sel::copy(merged))));
}

BOOL NSUserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  refreshLocked();
  return !path_.empty() && !unreadable_;
}

namespace {

id valueForKeyMethod(NSUserDefaults* self, SEL, NSString* key) {
  return self->objectForKey(key);
}
void setValueForKeyMethod(NSUserDefaults* self, SEL, id value, NSString* key) {
  self->setObjectForKey(value, key);
}

}  // namespace

DEFERRO_IMPLEMENT(NSUserDefaults, NSObject) {
  c.method<&NSUserDefaults::init>(sel::init)
      .method<&NSUserDefaults::objectForKey>(sel::objectForKey)
      .method<&NSUserDefaults::stringForKey>(sel::stringForKey)
      .method<&NSUserDefaults::arrayForKey>(sel::arrayForKey)
      .method<&NSUserDefaults::dictionaryForKey>(sel::dictionaryForKey)
      .method<&NSUserDefaults::dataForKey>(sel::dataForKey)
      .method<&NSUserDefaults::integerForKey>(sel::integerForKey)
      .method<&NSUserDefaults::doubleForKey>(sel::doubleForKey)
      .method<&NSUserDefaults::boolForKey>(sel::boolForKey)
      .method<&NSUserDefaults::setObjectForKey>(sel::setObject_forKey)
      .method<&NSUserDefaults::setIntegerForKey>(sel::setInteger_forKey)
      .method<&NSUserDefaults::setBoolForKey>(sel::setBool_forKey)
      .method<&NSUserDefaults::setDoubleForKey>(sel::setDouble_forKey)
      .method<&NSUserDefaults::removeObjectForKey>(sel::removeObjectForKey)
      .method<&NSUserDefaults::registerDefaults>(sel::registerDefaults)
      .method<&NSUserDefaults::dictionaryRepresentation>(sel::dictionaryRepresentation)
      .method<&NSUserDefaults::synchronize>(sel::synchronize)
      .method<&valueForKeyMethod>(sel::valueForKey)
      .method<&setValueForKeyMethod>(sel::setValue_forKey);
  c.classMethod<&standardUserDefaultsMethod>(sel::standardUserDefaults)
      .classMethod<&resetStandardUserDefaultsMethod>(sel::resetStandardUserDefaults);
}
