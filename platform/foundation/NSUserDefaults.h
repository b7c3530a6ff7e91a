// The user's settings for one defaults domain, kept as a property list at
// `Library/Preferences/<domain>.plist` in the mail home, over a registration layer of defaults
// that are never stored. Processes sharing a mail home (the host and a short command) share the
// file: each change is written at once as a read-modify-write of the file under an exclusive lock
// on `<domain>.plist.lock`, so nothing is lost when the host quits and no process's change is
// written over by another's stale copy, and each change is announced to key-value observers of
// the changed key. Reads notice when the file changed and read it again; values that arrive that
// way from another process are not announced to observers.
//
// A file that is there but cannot be read (not a property list, not a regular file, a symbolic
// link, no permission) is never written over: whatever it holds is unknown, and a write would
// lose it. From then on the domain is read-only for the process: changes stay in memory, the log
// says why once, and `unreadableReason` tells callers that must not go on without the values.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/runtime/Objc.h"

struct NSArray;
struct NSData;
struct NSDictionary;
struct NSMutableDictionary;
struct NSString;

struct NSUserDefaults : NSObject {
  DEFERRO_OBJECT(NSUserDefaults, NSObject);

  NSUserDefaults();
  ~NSUserDefaults() override;

  // The host's mail home (which also becomes the process's home folder) and its defaults domain,
  // for standardUserDefaults. Drops the shared defaults, so the next use reads the new file.
  static void configure(const std::string& mailHome, const std::string& domain);
  // Drops the shared defaults (every change is on disk already); the next standardUserDefaults
  // reads its file afresh, as after a restart. Registered defaults go with it.
  static void resetStandardUserDefaults();
  static NSUserDefaults* standardUserDefaults();

  // Defaults kept in the property list at `path` (none when empty: nothing is stored).
  static rt::Ref<NSUserDefaults> make(const std::string& path);

  const std::string& path() const { return path_; }

  // A new defaults object over the configured domain's file, as standardUserDefaults reads it.
  id init();

  id objectForKey(NSString* key);
  NSString* stringForKey(NSString* key);
  NSArray* arrayForKey(NSString* key);
  NSDictionary* dictionaryForKey(NSString* key);
  NSData* dataForKey(NSString* key);
  NSInteger integerForKey(NSString* key);
  double doubleForKey(NSString* key);
  BOOL boolForKey(NSString* key);

  void setObjectForKey(id value, NSString* key);
  void setIntegerForKey(NSInteger value, NSString* key);
  void setBoolForKey(BOOL value, NSString* key);
  void setDoubleForKey(double value, NSString* key);
  void removeObjectForKey(NSString* key);

  void registerDefaults(NSDictionary* defaults);
  // The user's own values, without the registered ones.
  NSDictionary* persistentValues();
  // Every visible value: the registered ones under the user's.
  NSDictionary* dictionaryRepresentation();
  // Reads the file again if it changed; YES when the defaults are kept in a file that can be
  // written.
  BOOL synchronize();

  // Why the domain is read-only for this process: its file could not be read, now or earlier.
  std::optional<std::string> unreadableReason();

 private:
  // One version of the file: a write by rename makes a new inode, an edit in place a new size or
  // modification time.
  struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };
  struct FileVersion;

  void load(const std::string& path);
  // Replaces the user's value (nil removes it) in the file as it is now, telling observers.
  void change(NSString* key, id value);
  // With mutex_ held: reads the file again when its stamp differs from the one last seen.
  void refreshLocked();
  void adoptLocked(const FileVersion& file);
  void becomeReadOnlyLocked(const std::string& why);

  std::string path_;
  std::mutex mutex_;
  NSMutableDictionary* values_ = nullptr;
  NSMutableDictionary* registered_ = nullptr;
  FileStamp stamp_;  // of the version values_ came from or went to
  std::optional<std::string> unreadable_;
};

struct NSArray;
struct NSData;
struct NSDictionary;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"arrayForKey:", NSArray*(NSString*)> arrayForKey;
inline constexpr rt::Selector<"boolForKey:", BOOL(NSString*)> boolForKey;
inline constexpr rt::Selector<"dataForKey:", NSData*(NSString*)> dataForKey;
inline constexpr rt::Selector<"dictionaryForKey:", NSDictionary*(NSString*)> dictionaryForKey;
inline constexpr rt::Selector<"dictionaryRepresentation", NSDictionary*()> dictionaryRepresentation;
inline constexpr rt::Selector<"doubleForKey:", double(NSString*)> doubleForKey;
inline constexpr rt::Selector<"integerForKey:", NSInteger(NSString*)> integerForKey;
inline constexpr rt::Selector<"registerDefaults:", void(NSDictionary*)> registerDefaults;
inline constexpr rt::Selector<"resetStandardUserDefaults", void()> resetStandardUserDefaults;
inline constexpr rt::Selector<"setBool:forKey:", void(BOOL, NSString*)> setBool_forKey;
inline constexpr rt::Selector<"setDouble:forKey:", void(double, NSString*)> setDouble_forKey;
inline constexpr rt::Selector<"setInteger:forKey:", void(NSInteger, NSString*)> setInteger_forKey;
inline constexpr rt::Selector<"standardUserDefaults", id()> standardUserDefaults;
inline constexpr rt::Selector<"stringForKey:", NSString*(NSString*)> stringForKey;
inline constexpr rt::Selector<"synchronize", BOOL()> synchronize;
}  // namespace sel
