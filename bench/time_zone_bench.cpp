// Offsets from GMT through a time zone's shared rules against an ICU zone built per call, and a
// date formatter kept against one made per date. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>
#include <unicode/timezone.h>

#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/ProcessSettings.h"

namespace {

constexpr double sampleInstant = 446994309.0;  // 2015-03-03 13:05:09 UTC
constexpr const char* zoneName = "Europe/Berlin";
constexpr const char* mailPattern = "EEE, d MMM yyyy HH:mm:ss ZZZ";

}  // namespace

// The zone and date are made before the loop, so an iteration pays only for sending the offset
// message. One pool around the whole run is enough for the setup.
static void BM_OffsetFromSharedRules(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto zone = NSTimeZone::named(zoneName);
  auto date = NSDate::make(sampleInstant);
  for (auto _ : state) benchmark::DoNotOptimize(sel::secondsFromGMTForDate(zone, date));
}
BENCHMARK(BM_OffsetFromSharedRules);

// The default zone is named once, before timing starts. Each iteration then pays for looking that
// zone up as well as for its offset, and the difference from the benchmark above is the price of
// the lookup.
static void BM_OffsetOfDefaultZone(benchmark::State& state) {
  ProcessSettings::setDefaultTimeZoneName(zoneName);
  auto date = NSDate::make(sampleInstant);
  for (auto _ : state) {
    // Draining a pool in each iteration keeps autoreleased objects from piling up over a long run;
    // its cost is part of the measured time.
    rt::AutoreleasePool pool;
    id zone = sel::defaultTimeZone(NSTimeZone::classObject());
    benchmark::DoNotOptimize(sel::secondsFromGMTForDate(zone, date));
  }
}
BENCHMARK(BM_OffsetOfDefaultZone);

static void BM_OffsetFromIcuZonePerCall(benchmark::State& state) {
  // The id and the instant are converted outside the loop, so only creating, querying and
  // destroying the zone are timed.
  const icu::UnicodeString id = icu::UnicodeString::fromUTF8(zoneName);
  const double millis = icuMillis(sampleInstant);
  for (auto _ : state) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false argument says the instant is in UTC, not local time. Both offsets come back in
    // milliseconds, and their sum is the full offset: 3600000 + 0 for Berlin in winter.
    zone->getOffset(millis, false, raw, dst, status);
    benchmark::DoNotOptimize(raw + dst);
  }
}
BENCHMARK(BM_OffsetFromIcuZonePerCall);

static void BM_FormatterKept(benchmark::State& state) {
  auto formatter = NSDateFormatter::make();
  formatter->setDateFormat(NSString::make(mailPattern));
  double instant = sampleInstant;
  // The instant moves on a second each time, so no two calls format the same date.
  for (auto _ : state) benchmark::DoNotOptimize(formatter->formatted(++instant).size());
}
BENCHMARK(BM_FormatterKept);

// The pattern string is shared by all iterations, which leaves making the formatter and giving it
// the pattern as the extra work over the kept one.
static void BM_FormatterPerDate(benchmark::State& state) {
  auto pattern = NSString::make(mailPattern);
  double instant = sampleInstant;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    auto formatter = NSDateFormatter::make();
    formatter->setDateFormat(pattern);
    benchmark::DoNotOptimize(formatter->formatted(++instant).size());
  }
}
BENCHMARK(BM_FormatterPerDate);

BENCHMARK_MAIN();
