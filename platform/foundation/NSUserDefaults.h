// The user's settings for one defaults domain, kept as a property list at
// `Library/Preferences/<domain>.plist` in the mail home, over a registration layer of defaults
// that are never stored. Each change is written at once, so nothing is lost when the host quits,
// and is announced to key-value observers of the changed key.
#pragma once

#include <mutex>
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
  // Writes and drops the shared defaults; the next standardUserDefaults reads its file afresh,
  // as after a restart. Registered defaults go with it.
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
  BOOL synchronize();

 private:
  void load(const std::string& path);
  // Replaces the user's value (nil removes it), telling observers, and writes the file.
  void change(NSString* key, id value);
  bool writeLocked();

  std::string path_;
  std::mutex mutex_;
  NSMutableDictionary* values_ = nullptr;
  NSMutableDictionary* registered_ = nullptr;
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
