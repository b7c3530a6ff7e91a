#include "platform/foundation/TimeZoneRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/simpletz.h>

#include "platform/foundation/Clock.h"

namespace {

constexpr long maximumFixedOffset = 18 * 3600;

std::string utf8Of(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Zones are looked up by many names for one process life; the table only grows.
class RulesTable {
 public:
  static RulesTable& instance() {
    static RulesTable table;
    return table;
  }

  std::shared_ptr<const TimeZoneRules> find(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    auto rules = build(std::string(name));
    byName_.emplace(std::string(name), rules);
    return rules;
  }

 private:
  static std::shared_ptr<const TimeZoneRules> build(const std::string& name) {
    if (name.empty()) return nullptr;
    icu::UnicodeString id = icu::UnicodeString::fromUTF8(name);
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    icu::UnicodeString found;
    if (!zone || zone->getID(found) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return nullptr;
    return std::make_shared<const TimeZoneRules>(name, std::move(zone));
  }

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const TimeZoneRules>, std::less<>> byName_;
};

}  // namespace

double icuMillis(double instant) { return (instant + Clock::referenceDateFrom1970) * 1000.0; }

double instantFromIcuMillis(double millis) {
  return millis / 1000.0 - Clock::referenceDateFrom1970;
}

TimeZoneRules::TimeZoneRules(std::string name, std::unique_ptr<icu::TimeZone> zone)
    : name_(std::move(name)), zone_(std::move(zone)) {}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::named(std::string_view name) {
  return RulesTable::instance().find(name);
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::fixed(long secondsFromGMT) {
  if (std::labs(secondsFromGMT) > maximumFixedOffset) return nullptr;
  if (secondsFromGMT == 0) return named("GMT");
  long minutes = std::labs(secondsFromGMT) / 60;
  char name[16];
  std::snprintf(name, sizeof name, "GMT%c%02ld%02ld", secondsFromGMT < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  // Seconds that do not make a whole minute still count in the offset, as on the platform.
  auto zone = std::make_unique<icu::SimpleTimeZone>(static_cast<int32_t>(secondsFromGMT * 1000),
                                                    icu::UnicodeString::fromUTF8(name));
  return std::make_shared<const TimeZoneRules>(name, std::move(zone));
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::system() {
  std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
  icu::UnicodeString id;
  if (host) host->getID(id);
  auto rules = named(utf8Of(id));
  return rules ? rules : named("GMT");
}

void TimeZoneRules::offsets(double instant, int& raw, int& dst) const {
  UErrorCode status = U_ZERO_ERROR;
  zone_->getOffset(std::floor(icuMillis(instant)), false, raw, dst, status);
  if (U_FAILURE(status)) raw = dst = 0;
}

long TimeZoneRules::secondsFromGMT(double instant) const {
  int raw = 0, dst = 0;
  offsets(instant, raw, dst);
  return (raw + dst) / 1000;
}

bool TimeZoneRules::isDaylightSavingTime(double instant) const {
  int raw = 0, dst = 0;
  offsets(instant, raw, dst);
  return dst != 0;
}

std::string TimeZoneRules::abbreviation(double instant) const {
  icu::UnicodeString text;
  zone_->getDisplayName(isDaylightSavingTime(instant), icu::TimeZone::SHORT,
                        icu::Locale("en_US"), text);
  return utf8Of(text);
}
