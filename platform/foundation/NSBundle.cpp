/*
 * Turns folders into bundle objects that live as long as the process, and finds resources,
 * translations and loadable code in them. bundleWithPath makes the objects and keeps them in a
 * registry keyed by canonical path; bundleForClass and mainBundle go through it too. Resource
 * lookups build a list of candidate folders from the language order and take the first hit;
 * translations add two caches of parsed tables. The registry's mutex guards the map and the main
 * path, each bundle's own mutex its handle and table caches. A caller must let go of the
 * registry's mutex before calling bundleWithPath, which locks it.
 */
#include "platform/foundation/NSBundle.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/LocalizationSearch.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringsTable.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view languageFolderSuffix = ".lproj";
const std::string baseLocalization = "Base";

// stat follows symbolic links, so a link to a folder counts as a folder. When stat fails, as for a
// missing path, the path is neither a folder nor a file.
bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The form a path is known by, so that two spellings of one folder find one bundle.
std::string canonical(const std::string& path) {
  // weakly_canonical resolves links and also accepts a path whose tail does not exist, which
  // madeBundleAt needs for a folder that has been removed. If resolving fails, the text as given
  // becomes the key. Trimming stops at one character so that "/" stays "/".
  std::error_code failure;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, failure), failure);
  std::string text = failure ? path : resolved.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// An empty name gives the folder back unchanged, so callers can pass an empty subfolder:
// join("/a", "") is "/a", while join("/a", "b") and join("/a/", "b") are both "/a/b".
std::string join(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The /proc/self/exe link names the running program whatever the working directory is; if it
// cannot be read, the working directory stands in.
std::string programFolder() {
  std::error_code failure;
  fs::path program = fs::read_symlink("/proc/self/exe", failure);
  return failure ? std::string(".") : program.parent_path().string();
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, NSBundle*> bundles;  // live for the whole process
  // While this is empty, mainBundle uses the program's own folder.
  std::string mainPath;
};

// Never destroyed: static destructors at exit may still ask for a bundle.
Registry& registry() {
  // The language runs this initializer once, even when several threads make the first call
  // together.
  static Registry* const instance = new Registry;
  return *instance;
}

// Maps the empty string, which the lookups here use for "not found", to a null object.
NSString* text(const std::string& value) {
  return value.empty() ? nullptr : autoreleased(NSString::make(value));
}

std::string utf8OrEmpty(NSString* string) {
  return string ? string->utf8() : std::string();
}

// "name" + "type" as a file name; a type may come with its dot.
std::string resourceFileName(NSString* name, NSString* type) {
  // "icon" with "png" or ".png" gives "icon.png", and "icon.png" with no type stays as it is. An
  // empty name gives an empty result even when there is a type, and findResource treats that as
  // not found.
  std::string file = utf8OrEmpty(name), extension = utf8OrEmpty(type);
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  if (file.empty()) return {};
  return extension.empty() ? file : file + "." + extension;
}

id bundleWithPathMethod(Class, SEL, NSString* path) {
  return path ? NSBundle::bundleWithPath(path->utf8()) : nullptr;
}
id bundleForClassMethod(Class, SEL, Class cls) {
  return NSBundle::bundleForClass(cls);
}
id mainBundleMethod(Class, SEL) {
  return NSBundle::mainBundle();
}

}  // namespace

// info_ is a plain pointer that owns one reference, so it has to be given back by hand.
NSBundle::~NSBundle() {
  rt::releaseObject(info_);
}

NSBundle* NSBundle::bundleWithPath(const std::string& path) {
  // Checked before the registry is consulted, so a bundle whose folder has since vanished is not
  // found here; madeBundleAt covers that case.
  if (path.empty() || !isFolder(path)) return nullptr;
  std::string key = canonical(path);
  std::lock_guard lock(registry().mutex);
  // The reference into the map stays valid while the bundle is built, since the lock is held to
  // the end. That also keeps other threads from seeing a half-filled bundle or making a second one
  // for the same key.
  NSBundle*& bundle = registry().bundles[key];
  if (bundle) return bundle;
  bundle = static_cast<NSBundle*>(rt::createInstance(classObject()));
  // Far from zero in both directions, so no balance of retains and releases ever frees it.
  bundle->retainCount.store(std::numeric_limits<long>::max() / 2, std::memory_order_relaxed);
  bundle->path_ = key;
  // With "/p/X.mailbundle/Contents" present, contents_ is that folder and resources_ is its
  // "Resources" subfolder. Without it, path_, contents_ and resources_ are all the same folder;
  // executablePath compares the first two to tell the layouts apart.
  bool wrapped = isFolder(join(key, "Contents"));
  bundle->contents_ = wrapped ? join(key, "Contents") : key;
  bundle->resources_ = wrapped ? join(bundle->contents_, "Resources") : key;
  rt::AutoreleasePool pool;
  auto* info =
      rt::dynamicCast<NSDictionary>(PropertyList::fromFile(join(bundle->contents_, "Info.plist")));
  // Retained because the parsed dictionary may go away with the pool above. A missing or unusable
  // Info.plist gives an empty dictionary instead, so the lookups elsewhere use info_ without a
  // null check.
  bundle->info_ =
      info ? static_cast<NSDictionary*>(rt::retainObject(info)) : NSDictionary::make().leak();
  return bundle;
}

namespace {

// A bundle already made for this path, whether or not its folder is still there: a loaded
// bundle's code stays its own after the folder is moved or removed.
NSBundle* madeBundleAt(const std::string& path) {
  std::lock_guard lock(registry().mutex);
  // find rather than operator[], which would leave a null entry behind for every path asked about.
  auto found = registry().bundles.find(canonical(path));
  return found == registry().bundles.end() ? nullptr : found->second;
}

}  // namespace

// Works back from the file that holds the class: "/p/X.mailbundle/Contents/MacOS/X" leads to
// "/p/X.mailbundle". A flat bundle has no such folder pair, so its classes fall through to the
// main bundle.
NSBundle* NSBundle::bundleForClass(Class cls) {
  std::string image = rt::imagePathOf(cls);
  if (image.empty()) return mainBundle();
  std::error_code ignored;
  // The path the code was loaded by comes first: a bundle may hold a link to a library that
  // lives elsewhere, and the class then still belongs to the bundle.
  for (const fs::path& file :
       {fs::absolute(image, ignored).lexically_normal(), fs::path(canonical(image))}) {
    fs::path folder = file.parent_path();
    if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents") {
      std::string bundlePath = folder.parent_path().parent_path().string();
      if (NSBundle* bundle = madeBundleAt(bundlePath)) return bundle;
      if (NSBundle* bundle = bundleWithPath(bundlePath)) return bundle;
    }
  }
  return mainBundle();
}

NSBundle* NSBundle::mainBundle() {
  std::string path;
  {
    // The path is copied out in a scope of its own because bundleWithPath locks this same mutex.
    std::lock_guard lock(registry().mutex);
    path = registry().mainPath;
  }
  if (NSBundle* bundle = bundleWithPath(path.empty() ? programFolder() : path)) return bundle;
  // Reached when the chosen path is not a folder; the working directory is the last resort.
  return bundleWithPath(".");
}

// Just stores the text. The folder is checked and turned into a bundle on the next mainBundle
// call, so a later change takes effect there, and bundles already handed out stay valid.
void NSBundle::setMainBundlePath(const std::string& path) {
  std::lock_guard lock(registry().mutex);
  registry().mainPath = path;
}

NSString* NSBundle::bundlePath() const {
  return text(path_);
}

NSString* NSBundle::bundleIdentifier() const {
  return rt::dynamicCast<NSString>(info_->objectForKey("CFBundleIdentifier"_ns));
}

id NSBundle::objectForInfoDictionaryKey(NSString* key) const {
  return info_->objectForKey(key);
}

NSString* NSBundle::resourcePath() const {
  return text(resources_);
}

// Null when the name is missing, empty or not a string, and also when no such file exists, which
// load reports as NO without trying to open anything.
NSString* NSBundle::executablePath() const {
  auto* name = rt::dynamicCast<NSString>(info_->objectForKey("CFBundleExecutable"_ns));
  if (!name || name->length() == 0) return nullptr;
  bool wrapped = contents_ != path_;
  std::string path = join(wrapped ? join(contents_, "MacOS") : path_, name->utf8());
  return isFile(path) ? text(path) : nullptr;
}

// Read once: a bundle's language folders do not change while it is in use, and every lookup
// needs them.
const std::vector<std::string>& NSBundle::localizationNames() const {
  // call_once rather than mutex_, because stringsTable gets here while holding mutex_. The vector
  // is not changed afterwards, so the returned reference can be read without a lock.
  std::call_once(localizationsRead_, [this] { localizations_ = readLocalizationNames(); });
  return localizations_;
}

std::vector<std::string> NSBundle::readLocalizationNames() const {
  std::vector<std::string> names;
  std::error_code failure;
  // An unreadable or missing folder ends the loop at once and leaves the list empty instead of
  // throwing.
  for (fs::directory_iterator it(resources_, failure); !failure && it != fs::directory_iterator();
       it.increment(failure)) {
    std::string file = it->path().filename().string();
    std::error_code notFolder;
    if (file.size() <= languageFolderSuffix.size() || !file.ends_with(languageFolderSuffix) ||
        !it->is_directory(notFolder))
      continue;
    // "de.lproj" is 8 characters less 6 for the suffix, leaving "de"; a folder named just ".lproj"
    // was rejected above. Base is left out because it is no language, and resourceFolders adds it
    // at its own place.
    std::string name = file.substr(0, file.size() - languageFolderSuffix.size());
    if (name != baseLocalization) names.push_back(name);
  }
  // Directory order is unspecified, so sorting keeps the results the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> NSBundle::languageSearchOrder() const {
  // A missing or non-string development region counts as "en".
  auto* region = rt::dynamicCast<NSString>(info_->objectForKey("CFBundleDevelopmentRegion"_ns));
  return LocalizationSearch::order(localizationNames(), ProcessSettings::preferredLanguages(),
                                   region ? region->utf8() : "en");
}

// For the order "de", "en" and the subfolder "Images" this gives de.lproj/Images, en.lproj/Images,
// Base.lproj/Images and then Images, all under resources_. Nothing here checks that they exist;
// the callers test each file.
std::vector<std::string> NSBundle::resourceFolders(const std::string& subfolder) const {
  std::vector<std::string> folders;
  for (const std::string& language : languageSearchOrder())
    folders.push_back(
        join(join(resources_, language + std::string(languageFolderSuffix)), subfolder));
  folders.push_back(
      join(join(resources_, baseLocalization + std::string(languageFolderSuffix)), subfolder));
  folders.push_back(join(resources_, subfolder));
  return folders;
}

// The first folder that has the name wins. The test is for existence alone, so a resource that is
// itself a folder is found as well.
std::string NSBundle::findResource(const std::string& fileName,
                                   const std::string& subfolder) const {
  if (fileName.empty()) return {};
  for (const std::string& folder : resourceFolders(subfolder))
    if (std::string path = join(folder, fileName); ::access(path.c_str(), F_OK) == 0) return path;
  return {};
}

NSString* NSBundle::pathForResource(NSString* name, NSString* type) {
  return pathForResourceInDirectory(name, type, nullptr);
}

NSString* NSBundle::pathForResourceInDirectory(NSString* name, NSString* type,
                                               NSString* subfolder) {
  return text(findResource(resourceFileName(name, type), utf8OrEmpty(subfolder)));
}

NSURL* NSBundle::URLForResource(NSString* name, NSString* extension) {
  std::string path = findResource(resourceFileName(name, extension), "");
  return path.empty() ? nullptr : autoreleased(NSURL::fileURL(path));
}

// Called with mutex_ held, since it reads and fills tablesByFile_. A file that fails to read or
// parse is stored as a null table, so it is logged once and not parsed again.
std::shared_ptr<const StringsTable> NSBundle::readTable(const std::string& path) {
  if (auto known = tablesByFile_.find(path); known != tablesByFile_.end()) return known->second;
  std::shared_ptr<const StringsTable> table;
  if (auto bytes = FileContents::read(path)) {
    std::size_t line = 0;
    if (auto parsed = StringsTable::parse(*bytes, &line))
      table = std::make_shared<const StringsTable>(std::move(*parsed));
    else if (line)
      NSLog("Strings table %s is malformed at line %lu and is ignored", path.c_str(), line);
    else
      NSLog("Strings table %s is not a dictionary of strings and is ignored", path.c_str());
  }
  tablesByFile_.emplace(path, table);
  return table;
}

std::shared_ptr<const StringsTable> NSBundle::stringsTable(const std::string& name) {
  // Which table serves depends only on its name and the preferred languages, so a repeated
  // lookup skips choosing the folder.
  std::string lookup = name;
  // For "Localizable" with the languages "de" and "en" the key is "Localizable\nde\nen". A change
  // of preferred languages therefore makes a new key and a new search, while tablesByFile_ still
  // saves parsing the same files again.
  for (const std::string& language : ProcessSettings::preferredLanguages())
    lookup += "\n" + language;
  std::lock_guard lock(mutex_);
  if (auto known = tablesByLookup_.find(lookup); known != tablesByLookup_.end())
    return known->second;
  std::shared_ptr<const StringsTable> found;
  for (const std::string& folder : resourceFolders("")) {
    std::string path = join(folder, name + ".strings");
    if (!isFile(path)) continue;
    // A null table moves the search on to the next folder, so a broken German file falls back to
    // the next language. If no folder serves, the null is cached as well.
    if ((found = readTable(path))) break;
  }
  tablesByLookup_.emplace(lookup, found);
  return found;
}

NSString* NSBundle::localizedStringForKey(NSString* key, NSString* value, NSString* table) {
  bool hasValue = value && value->length() > 0;
  if (!key) return hasValue ? value : autoreleased(NSString::make(""));
  std::string name = utf8OrEmpty(table);
  // One table answers for all its keys: a key missing from the chosen table is not looked up in
  // the next language. The shared pointer keeps the table alive after the lock is gone.
  auto strings = stringsTable(name.empty() ? "Localizable" : name);
  if (const std::u16string* translation = strings ? strings->find(key->utf16()) : nullptr)
    return autoreleased(NSString::make(*translation));
  // The caller's own object, so that a caller can tell "absent" by identity.
  return hasValue ? value : key;
}

NSArray* NSBundle::localizations() const {
  // These references keep the strings alive until the array has retained them. Base comes last,
  // and only if its folder exists.
  std::vector<rt::Ref<NSString>> names;
  for (const std::string& name : localizationNames()) names.push_back(NSString::make(name));
  if (isFolder(join(resources_, baseLocalization + std::string(languageFolderSuffix))))
    names.push_back(NSString::make(baseLocalization));
  return autoreleased(NSArray::make(std::vector<id>(names.begin(), names.end())));
}

NSArray* NSBundle::preferredLocalizations() const {
  std::vector<rt::Ref<NSString>> names;
  for (const std::string& name : languageSearchOrder()) names.push_back(NSString::make(name));
  return autoreleased(NSArray::make(std::vector<id>(names.begin(), names.end())));
}

// A repeated call returns YES without opening anything. RTLD_NOW makes an unresolved symbol fail
// here rather than at its first use, and RTLD_GLOBAL offers the bundle's symbols to objects loaded
// later.
BOOL NSBundle::load() {
  if (isLoaded()) return YES;
  rt::AutoreleasePool pool;
  NSString* executable = executablePath();
  if (!executable) return NO;
  // Not under the bundle's lock: the loaded code may well ask this bundle for its resources
  // while it initializes.
  void* handle = ::dlopen(executable->UTF8String(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* reason = ::dlerror();
    NSLog("Cannot load bundle %s: %s", path_.c_str(), reason ? reason : "unknown error");
    return NO;
  }
  std::lock_guard lock(mutex_);
  // Two threads can both get this far; the first handle is kept.
  if (!handle_) handle_ = handle;
  return YES;
}

BOOL NSBundle::isLoaded() const {
  std::lock_guard lock(mutex_);
  return handle_ != nullptr;
}

Class NSBundle::principalClass() {
  // Loading comes first so that a class defined by the bundle's own code can be found by name.
  if (!load()) return nullptr;
  auto* name = rt::dynamicCast<NSString>(info_->objectForKey("NSPrincipalClass"_ns));
  return name ? rt::lookUpClass(name->utf8()) : nullptr;
}

DEFERRO_IMPLEMENT(NSBundle, NSObject) {
  c.method<&NSBundle::bundlePath>(sel::bundlePath)
      .method<&NSBundle::bundleIdentifier>(sel::bundleIdentifier)
      .method<&NSBundle::infoDictionary>(sel::infoDictionary)
      .method<&NSBundle::objectForInfoDictionaryKey>(sel::objectForInfoDictionaryKey)
      .method<&NSBundle::resourcePath>(sel::resourcePath)
      .method<&NSBundle::executablePath>(sel::executablePath)
      .method<&NSBundle::pathForResource>(sel::pathForResource_ofType)
      .method<&NSBundle::pathForResourceInDirectory>(sel::pathForResource_ofType_inDirectory)
      .method<&NSBundle::URLForResource>(sel::URLForResource_withExtension)
      .method<&NSBundle::localizedStringForKey>(sel::localizedStringForKey_value_table)
      .method<&NSBundle::localizations>(sel::localizations)
      .method<&NSBundle::preferredLocalizations>(sel::preferredLocalizations)
      .method<&NSBundle::load>(sel::load)
      .method<&NSBundle::isLoaded>(sel::isLoaded)
      .method<&NSBundle::principalClass>(sel::principalClass);
  // The static members take C++ strings and no Class or SEL, so these go through the small
  // adapters above.
  c.classMethod<&bundleWithPathMethod>(sel::bundleWithPath)
      .classMethod<&bundleForClassMethod>(sel::bundleForClass)
      .classMethod<&mainBundleMethod>(sel::mainBundle);
}
