#include "platform/foundation/NSUserDefaults.h"

#include <string_view>

#include "platform/foundation/Autoreleased.h"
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

id standardUserDefaultsMethod(Class, SEL) {
  return NSUserDefaults::standardUserDefaults();
}
void resetStandardUserDefaultsMethod(Class, SEL) {
  NSUserDefaults::resetStandardUserDefaults();
}

}  // namespace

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
  rt::Ref<NSUserDefaults> dropped;
  {
    std::lock_guard lock(shared().mutex);
    dropped = std::move(shared().defaults);
  }
  if (dropped) dropped->synchronize();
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
  path_ = path;
  rt::AutoreleasePool pool;
  // Only the top level changes; the values in it are handed out and must stay as they are.
  auto* stored =
      rt::dynamicCast<NSDictionary>(path.empty() ? nullptr : PropertyList::fromFile(path));
  if (!stored) return;
  rt::releaseObject(values_);
  values_ = static_cast<NSMutableDictionary*>(stored->mutableCopy());
}

id NSUserDefaults::objectForKey(NSString* key) {
  if (!key) return nullptr;
  id value;
  {
    std::lock_guard lock(mutex_);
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
    std::lock_guard lock(mutex_);
    if (value)
      values_->setObjectForKey(value, key);
    else
      values_->removeObjectForKey(key);
    writeLocked();
  }
  sel::didChangeValueForKey(this, key);
}

void NSUserDefaults::registerDefaults(NSDictionary* defaults) {
  if (!defaults) return;
  std::vector<rt::Ref<NSString>> shown;  // keys whose visible value the registration changes
  for (const auto& entry : *defaults) {
    auto* key = rt::dynamicCast<NSString>(entry.key);
    std::lock_guard lock(mutex_);
    if (key && !values_->objectForKey(key)) shown.emplace_back(key);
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
  return autoreleased(rt::adopt(static_cast<NSDictionary*>(sel::copy(values_))));
}

NSDictionary* NSUserDefaults::dictionaryRepresentation() {
  std::lock_guard lock(mutex_);
  auto merged = rt::adopt(static_cast<NSMutableDictionary*>(registered_->mutableCopy()));
  merged->addEntriesFromDictionary(values_);
  return autoreleased(rt::adopt(static_cast<NSDictionary*>(sel::copy(merged))));
}

BOOL NSUserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  return writeLocked();
}

bool NSUserDefaults::writeLocked() {
  if (path_.empty()) return false;
  NSFileManager::makeFolders(folderOf(path_), true);
  return PropertyList::writeToFile(values_, path_, true);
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
