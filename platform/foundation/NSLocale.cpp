/*
 * Pairs a locale's identifier text with the ICU locale built from it. Both are set together in
 * setIdentifier, which make and the initializer go through, so they stay in step. Equality, hash
 * and description use the text, while the language and country codes come from the ICU form. The
 * current locale is looked up from the process settings at each request and served by a shared
 * object.
 */
#include "platform/foundation/NSLocale.h"

#include <string>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SettingObjects.h"
#include "platform/runtime/NSObject.h"

namespace {

NSString* newString(std::string_view text) {
  return autoreleased(NSString::make(text));
}

// The current locale is asked for on hot paths (every calendar and formatter made, every header
// the viewer reads back), and making one canonicalizes its identifier through ICU; a locale never
// changes once made, so one object serves each identifier for as long as the process runs.
NSLocale* currentLocaleObject() {
  // The three functions read the setting, give the key for it and build the object for a key. The
  // leak passes on the new locale's reference, which would otherwise be dropped on return.
  return settingObject<std::string>(
      [] { return ProcessSettings::currentLocaleIdentifier(); },
      [](const std::string& identifier) { return identifier; },
      [](std::string identifier) { return NSLocale::make(identifier).leak(); });
}

}  // namespace

struct NSLocaleClassSide {
  static id withIdentifier(Class, SEL, NSString* identifier) {
    return autoreleased(NSLocale::make(toUTF8(identifier)));
  }
  static id initWithIdentifier(NSLocale* self, SEL, NSString* identifier) {
    // Fills in the object already allocated and returns that same object, with no new reference.
    self->setIdentifier(toUTF8(identifier));
    return self;
  }
  static id current(Class, SEL) { return NSLocale::currentLocale(); }
  static id system(Class, SEL) { return autoreleased(NSLocale::make("")); }
  static id preferredLanguages(Class, SEL) {
    // Holds the new strings alive while objects carries bare pointers to them, until the array has
    // been made.
    std::vector<rt::Ref<NSString>> strings;
    std::vector<id> objects;
    for (const std::string& language : ProcessSettings::preferredLanguages()) {
      strings.push_back(NSString::make(language));
      objects.push_back(strings.back());
    }
    return autoreleased(NSArray::make(objects));
  }
};

rt::Ref<NSLocale> NSLocale::make(std::string_view identifier) {
  auto locale = rt::adopt(static_cast<NSLocale*>(rt::createInstance(classObject())));
  locale->setIdentifier(std::string(identifier));
  return locale;
}

void NSLocale::setIdentifier(std::string identifier) {
  identifier_ = std::move(identifier);
  // Reads the member, since the parameter has just been moved from. The text stays as given while
  // ICU's form is canonical: "de-DE" is kept as written but becomes de_DE for ICU.
  icuLocale_ = icu::Locale::createCanonical(identifier_.c_str());
}

NSLocale* NSLocale::currentLocale() {
  return currentLocaleObject();
}

icu::Locale icuLocaleOf(NSLocale* locale) {
  if (locale) return locale->icuLocale();
  // For nil the ICU locale is built anew on each call, without going through the shared
  // current-locale object.
  return icu::Locale::createCanonical(ProcessSettings::currentLocaleIdentifier().c_str());
}

NSString* NSLocale::localeIdentifier() const {
  return newString(identifier_);
}
NSString* NSLocale::languageCode() const {
  return newString(icuLocale_.getLanguage());
}
NSString* NSLocale::countryCode() const {
  // Empty when the identifier names no country, as with "de".
  return newString(icuLocale_.getCountry());
}

BOOL NSLocale::isEqual(id other) const {
  NSLocale* locale = rt::dynamicCast<NSLocale>(other);
  // Compares the text as given, so "de-DE" and "de_DE" differ although ICU treats them as one
  // locale.
  return locale && locale->identifier_ == identifier_;
}

NSUInteger NSLocale::hash() const {
  // Taken from the same text that isEqual compares, so equal locales hash alike and can serve as
  // dictionary keys.
  return std::hash<std::string>()(identifier_);
}

NSString* NSLocale::description() const {
  return newString(identifier_);
}

id NSLocale::copy() {
  // Sharing the object instead of duplicating it relies on the identifier staying fixed after
  // setup.
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSLocale, NSObject) {
  c.method<&NSLocaleClassSide::initWithIdentifier>(sel::initWithLocaleIdentifier)
      .method<&NSLocale::localeIdentifier>(sel::localeIdentifier)
      .method<&NSLocale::languageCode>(sel::languageCode)
      .method<&NSLocale::countryCode>(sel::countryCode)
      .method<&NSLocale::isEqual>(sel::isEqual)
      .method<&NSLocale::hash>(sel::hash)
      .method<&NSLocale::description>(sel::description)
      .method<&NSLocale::copy>(sel::copy);
  // The autoupdating selector is bound to the same function as the current one: a later request
  // sees a changed setting, but a locale already held keeps its identifier.
  c.classMethod<&NSLocaleClassSide::withIdentifier>(sel::localeWithLocaleIdentifier)
      .classMethod<&NSLocaleClassSide::current>(sel::currentLocale)
      .classMethod<&NSLocaleClassSide::current>(sel::autoupdatingCurrentLocale)
      .classMethod<&NSLocaleClassSide::system>(sel::systemLocale)
      .classMethod<&NSLocaleClassSide::preferredLanguages>(sel::preferredLanguages);
}
