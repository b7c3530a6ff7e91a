// A folder of code and resources: `X.mailbundle/Contents/` with `Info.plist`, `MacOS/` (the
// shared object) and `Resources/`, whose language folders (`de.lproj`, `Base.lproj`, ...) hold
// localized resources and strings tables. A folder without `Contents/` is a flat bundle whose
// root holds all of that. One bundle object exists per folder for the life of the process.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Objc.h"

class StringsTable;
struct NSArray;
struct NSDictionary;
struct NSString;
struct NSURL;

struct NSBundle : NSObject {
  DEFERRO_OBJECT(NSBundle, NSObject);

  NSBundle() = default;
  ~NSBundle() override;

  // Null when `path` is not a folder.
  static NSBundle* bundleWithPath(const std::string& path);
  // The bundle whose `Contents/MacOS/` holds the shared object that defined the class; the main
  // bundle for classes of the program itself or of unknown origin.
  static NSBundle* bundleForClass(Class cls);
  // The host application's bundle, as the host sets it; until then the program's own folder.
  static NSBundle* mainBundle();
  static void setMainBundlePath(const std::string& path);

  NSString* bundlePath() const;
  NSString* bundleIdentifier() const;
  NSDictionary* infoDictionary() const { return info_; }
  id objectForInfoDictionaryKey(NSString* key) const;
  NSString* resourcePath() const;
  NSString* executablePath() const;

  // The resource's path in the best folder: the language folders in the order of the user's
  // preferred languages, then `Base.lproj`, then `Resources/` itself. A type may be nil when the
  // name carries its extension.
  NSString* pathForResource(NSString* name, NSString* type);
  NSString* pathForResourceInDirectory(NSString* name, NSString* type, NSString* subfolder);
  NSURL* URLForResource(NSString* name, NSString* extension);

  // The translation of `key` in the strings table `table` ("Localizable" when nil or empty) of
  // the best language folder; `value` itself when the key is absent, or the key when `value` is
  // nil or empty too. Tables are read once; a table that does not read is logged and skipped.
  NSString* localizedStringForKey(NSString* key, NSString* value, NSString* table);

  NSArray* localizations() const;
  NSArray* preferredLocalizations() const;

  // Loads the shared object named by CFBundleExecutable; YES when it is loaded.
  BOOL load();
  BOOL isLoaded() const;
  Class principalClass();

 private:
  const std::vector<std::string>& localizationNames() const;
  std::vector<std::string> readLocalizationNames() const;
  std::vector<std::string> languageSearchOrder() const;
  std::vector<std::string> resourceFolders(const std::string& subfolder) const;
  std::string findResource(const std::string& fileName, const std::string& subfolder) const;
  std::shared_ptr<const StringsTable> stringsTable(const std::string& name);
  std::shared_ptr<const StringsTable> readTable(const std::string& path);

  std::string path_;
  std::string contents_;   // the folder that holds Info.plist
  std::string resources_;  // the folder that holds the resources
  NSDictionary* info_ = nullptr;
  void* handle_ = nullptr;

  mutable std::once_flag localizationsRead_;
  mutable std::vector<std::string> localizations_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const StringsTable>> tablesByFile_;
  std::map<std::string, std::shared_ptr<const StringsTable>> tablesByLookup_;
};

struct NSArray;
struct NSDictionary;
struct NSString;
struct NSURL;

namespace sel {
inline constexpr rt::Selector<"bundleForClass:", id(Class)> bundleForClass;
inline constexpr rt::Selector<"bundleIdentifier", NSString*()> bundleIdentifier;
inline constexpr rt::Selector<"bundlePath", NSString*()> bundlePath;
inline constexpr rt::Selector<"bundleWithPath:", id(NSString*)> bundleWithPath;
inline constexpr rt::Selector<"executablePath", NSString*()> executablePath;
inline constexpr rt::Selector<"infoDictionary", NSDictionary*()> infoDictionary;
inline constexpr rt::Selector<"isLoaded", BOOL()> isLoaded;
inline constexpr rt::Selector<"load", BOOL()> load;
inline constexpr rt::Selector<"localizations", NSArray*()> localizations;
inline constexpr rt::Selector<"localizedStringForKey:value:table:",
                              NSString*(NSString*, NSString*, NSString*)>
    localizedStringForKey_value_table;
inline constexpr rt::Selector<"mainBundle", id()> mainBundle;
inline constexpr rt::Selector<"objectForInfoDictionaryKey:", id(NSString*)>
    objectForInfoDictionaryKey;
inline constexpr rt::Selector<"pathForResource:ofType:", NSString*(NSString*, NSString*)>
    pathForResource_ofType;
inline constexpr rt::Selector<"pathForResource:ofType:inDirectory:",
                              NSString*(NSString*, NSString*, NSString*)>
    pathForResource_ofType_inDirectory;
inline constexpr rt::Selector<"preferredLocalizations", NSArray*()> preferredLocalizations;
inline constexpr rt::Selector<"principalClass", Class()> principalClass;
inline constexpr rt::Selector<"resourcePath", NSString*()> resourcePath;
inline constexpr rt::Selector<"URLForResource:withExtension:", NSURL*(NSString*, NSString*)>
    URLForResource_withExtension;
}  // namespace sel
