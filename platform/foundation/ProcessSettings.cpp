/*
 * Keeps one process-wide record of the time zone, locale and languages, filled from the host
 * system on first use. One mutex guards the three values, and getters hand out copies, so a
 * caller's result outlives a later change. Each setter stores its value and then moves the change
 * count on before unlocking. The clock calls are passed straight to Clock and do not touch the
 * count.
 */
#include "platform/foundation/ProcessSettings.h"

#include <unicode/locid.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/TimeZoneRules.h"

namespace {

std::string systemLocaleIdentifier() {
  return icu::Locale::getDefault().getName();
}

// LANGUAGE lists languages in order ("de:en"); without it, the locale's language stands alone.
std::vector<std::string> systemLanguages() {
  std::vector<std::string> languages;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest(list);
    // With "de:en" the first pass takes "de" and leaves "en"; the second finds no colon, takes
    // "en" and ends the loop. Empty items, as in "de::en", are skipped.
    while (!rest.empty()) {
      std::size_t colon = rest.find(':');
      std::string_view item = rest.substr(0, colon);
      if (!item.empty()) languages.emplace_back(item);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  if (languages.empty()) {
    std::string language = icu::Locale::getDefault().getLanguage();
    // ICU's root locale has an empty language, so "en" keeps the list from being empty.
    languages.push_back(language.empty() ? "en" : language);
  }
  return languages;
}

struct Settings {
  std::mutex mutex;
  std::shared_ptr<const TimeZoneRules> zone = TimeZoneRules::system();
  std::string locale = systemLocaleIdentifier();
  std::vector<std::string> languages = systemLanguages();
  std::atomic<std::uint64_t> changes{0};  // moved on after each change, with the mutex held

  void changed() { changes.fetch_add(1, std::memory_order_release); }
};

Settings& settings() {
  // A function static is built once, on the first call, even when several threads make it
  // together.
  static Settings instance;
  return instance;
}

}  // namespace

std::shared_ptr<const TimeZoneRules> ProcessSettings::defaultTimeZone() {
  std::lock_guard lock(settings().mutex);
  return settings().zone;
}

void ProcessSettings::setDefaultTimeZone(std::shared_ptr<const TimeZoneRules> zone) {
  // Null is ignored without a count, so getters can rely on a zone being set.
  if (!zone) return;
  std::lock_guard lock(settings().mutex);
  settings().zone = std::move(zone);
  settings().changed();
}

bool ProcessSettings::setDefaultTimeZoneName(std::string_view name) {
  auto zone = TimeZoneRules::named(name);
  if (!zone) return false;
  setDefaultTimeZone(std::move(zone));
  return true;
}

std::string ProcessSettings::currentLocaleIdentifier() {
  std::lock_guard lock(settings().mutex);
  return settings().locale;
}

void ProcessSettings::setCurrentLocaleIdentifier(std::string identifier) {
  std::lock_guard lock(settings().mutex);
  settings().locale = std::move(identifier);
  settings().changed();
}

std::vector<std::string> ProcessSettings::preferredLanguages() {
  std::lock_guard lock(settings().mutex);
  return settings().languages;
}

void ProcessSettings::setPreferredLanguages(std::vector<std::string> languages) {
  std::lock_guard lock(settings().mutex);
  settings().languages = std::move(languages);
  settings().changed();
}

void ProcessSettings::useVirtualClock(double instant) {
  Clock::useVirtual(instant);
}

void ProcessSettings::useRealClock() {
  Clock::useReal();
}

bool ProcessSettings::useSharedClock(const std::string& path, std::string& reason) {
  return Clock::useShared(path, reason);
}

void ProcessSettings::restoreSystemDefaults() {
  // The mutex is not recursive, so the fields are set directly here: calling the setters under the
  // lock would deadlock. The three values change under one lock and count as one change.
  auto zone = TimeZoneRules::system();
  {
    std::lock_guard lock(settings().mutex);
    settings().zone = std::move(zone);
    settings().locale = systemLocaleIdentifier();
    settings().languages = systemLanguages();
    settings().changed();
  }
  Clock::useReal();
}

std::uint64_t ProcessSettings::changeCount() {
  // Read without the mutex, so checking whether a cached object still holds stays cheap; the
  // acquire pairs with the release in changed().
  return settings().changes.load(std::memory_order_acquire);
}
