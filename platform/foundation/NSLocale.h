// A locale, named by its identifier ("de_DE", "en_US_POSIX"); the current locale and the
// preferred languages are process settings (ProcessSettings.h).
#pragma once

#include <unicode/locid.h>

#include <string>
#include <string_view>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSString;

struct NSLocale : NSObject {
  DEFERRO_OBJECT(NSLocale, NSObject);

  static rt::Ref<NSLocale> make(std::string_view identifier);
  // A bare pointer to a shared object; the caller gets no reference of its own to release.
  static NSLocale* currentLocale();

  // These two return references into the object, valid only while the locale lives and its
  // identifier is not set again.
  const std::string& identifier() const { return identifier_; }
  const icu::Locale& icuLocale() const { return icuLocale_; }

  NSString* localeIdentifier() const;
  NSString* languageCode() const;
  NSString* countryCode() const;
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

  // Replaces the text and the ICU form together. Meant for setup only: a change later would alter
  // the hash of a locale in use as a key and show through every shared copy.
  void setIdentifier(std::string identifier);

  // The text exactly as it was given, not canonicalized.
  std::string identifier_;
  // Derived from identifier_, so it must not be set separately.
  icu::Locale icuLocale_;
};

// The locale's ICU form, or the current locale's for nil.
icu::Locale icuLocaleOf(NSLocale* locale);

struct NSString;

namespace sel {
inline constexpr rt::Selector<"autoupdatingCurrentLocale", id()> autoupdatingCurrentLocale;
inline constexpr rt::Selector<"countryCode", NSString*()> countryCode;
inline constexpr rt::Selector<"currentLocale", id()> currentLocale;
inline constexpr rt::Selector<"initWithLocaleIdentifier:", id(NSString*)> initWithLocaleIdentifier;
inline constexpr rt::Selector<"languageCode", NSString*()> languageCode;
inline constexpr rt::Selector<"localeIdentifier", NSString*()> localeIdentifier;
inline constexpr rt::Selector<"localeWithLocaleIdentifier:", id(NSString*)>
    localeWithLocaleIdentifier;
// The result is an array of strings, although the selector is typed id.
inline constexpr rt::Selector<"preferredLanguages", id()> preferredLanguages;
inline constexpr rt::Selector<"systemLocale", id()> systemLocale;
}  // namespace sel
