/*
 * Turns zone names into shared offset rules and answers queries on them. A lookup goes through one
 * process-wide table, which on a miss has ICU create the zone; the rules constructor then lists
 * its offset changes in time order. Queries search that list and fall back to ICU when no span
 * holds the instant. ICU counts milliseconds since 1970, so two converters stand between the time
 * scales.
 */
#include "platform/foundation/TimeZoneRules.h"

#include <unicode/basictz.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/foundation/Clock.h"

namespace {

constexpr long maximumFixedOffset = 18 * 3600;

// The years the transition table covers; instants outside ask ICU directly.
const double tableStart = -3187296000.0;  // 1900-01-01 UTC
const double tableLimit = 6279811200.0;   // 2200-01-01 UTC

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

  // The lock is held through the build, so threads asking for a new name share one object. Null is
  // stored too, so an unknown name is not tried again.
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
    // ICU answers an unrecognised name with a zone called Etc/Unknown, not with null; without this
    // comparison a misspelt name would pass as GMT.
    if (!zone || zone->getID(found) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return nullptr;
    return std::make_shared<const TimeZoneRules>(name, std::move(zone));
  }

  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const TimeZoneRules>, std::less<>> byName_;
};

}  // namespace

double icuMillis(double instant) {
  return (instant + Clock::referenceDateFrom1970) * 1000.0;
}

double instantFromIcuMillis(double millis) {
  return millis / 1000.0 - Clock::referenceDateFrom1970;
}

TimeZoneRules::TimeZoneRules(std::string name, std::unique_ptr<icu::TimeZone> zone)
    : name_(std::move(name)), zone_(std::move(zone)) {
  tabulate();
}

void TimeZoneRules::tabulate() {
  auto* zone = dynamic_cast<const icu::BasicTimeZone*>(zone_.get());
  if (!zone) return;
  spans_.push_back(icuSpanAt(tableStart));
  spans_.back().start = tableStart;
  icu::TimeZoneTransition transition;
  double from = icuMillis(tableStart);
  // Each search starts strictly after the last transition, so spans_ comes out sorted, as spanAt
  // needs. Daylight rules that recur yearly have no last transition; the limit ends the loop for
  // them.
  while (zone->getNextTransition(from, false, transition)) {
    from = transition.getTime();
    double start = instantFromIcuMillis(from);
    if (start >= tableLimit) break;
    const icu::TimeZoneRule* rule = transition.getTo();
    long offset = (rule->getRawOffset() + rule->getDSTSavings()) / 1000;
    spans_.push_back({start, offset, rule->getDSTSavings() != 0});
  }
}

const TimeZoneRules::Span* TimeZoneRules::spanAt(double instant) const {
  // The negated range also sends NaN, which fails both comparisons, to the null answer.
  if (spans_.empty() || !(instant >= tableStart && instant < tableLimit)) return nullptr;
  // The span before the first one that starts later holds the instant; an instant equal to a start
  // belongs to the span starting there.
  auto after = std::upper_bound(spans_.begin(), spans_.end(), instant,
                                [](double at, const Span& span) { return at < span.start; });
  return after == spans_.begin() ? nullptr : &*(after - 1);
}

TimeZoneRules::Span TimeZoneRules::icuSpanAt(double instant) const {
  int raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone_->getOffset(std::floor(icuMillis(instant)), false, raw, dst, status);
  if (U_FAILURE(status)) raw = dst = 0;
  return {instant, (raw + dst) / 1000, dst != 0};
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::named(std::string_view name) {
  return RulesTable::instance().find(name);
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::fixed(long secondsFromGMT) {
  if (std::labs(secondsFromGMT) > maximumFixedOffset) return nullptr;
  if (secondsFromGMT == 0) return named("GMT");
  // The name is cut to whole minutes: 19800 gives 330 minutes and GMT+0530, and 3630 is named
  // GMT+0100 though its offset stays 3630.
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
  // An undetected host leaves the id empty, which named turns into null, as it does Etc/Unknown;
  // both end as GMT.
  return rules ? rules : named("GMT");
}

long TimeZoneRules::secondsFromGMT(double instant) const {
  const Span* span = spanAt(instant);
  return span ? span->offset : icuSpanAt(instant).offset;
}

TimeZoneRules::OffsetStretch TimeZoneRules::offsetStretchAt(double instant) const {
  const Span* span = spanAt(instant);
  if (!span) return {icuSpanAt(instant).offset, instant, instant};
  const Span* next = span + 1;
  // The last span has no successor, so it ends where the table does, even if the offset holds
  // longer.
  const double until = next == spans_.data() + spans_.size() ? tableLimit : next->start;
  return {span->offset, span->start, until};
}

bool TimeZoneRules::isDaylightSavingTime(double instant) const {
  const Span* span = spanAt(instant);
  return span ? span->daylight : icuSpanAt(instant).daylight;
}

std::string TimeZoneRules::abbreviation(double instant) const {
  icu::UnicodeString text;
  // The instant only chooses between the standard and daylight short names; the locale is fixed,
  // whatever the host's language.
  zone_->getDisplayName(isDaylightSavingTime(instant), icu::TimeZone::SHORT, icu::Locale("en_US"),
                        text);
  return utf8Of(text);
}
