// The formatter-free mail date reader and writer against ICU's strict formatter, once built for
// every call (as a formatter made and dropped per call does) and once built and reused. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <memory>

#include "plugin/scheduling/VTDFMailDateText.h"

namespace {

constexpr char16_t datePattern[] = u"EEE, d MMM yyyy HH:mm:ss ZZZ";
constexpr char16_t headerText[] = u"Tue, 3 Mar 2015 14:05:09 +0100 (CET)";
// The instant that headerText names, in seconds since 1970: 14:05:09 at +0100 is 13:05:09 UTC on 3
// March 2015. Readers and writers thus work on the same kind of date.
constexpr std::int64_t firstInstant = 1425387909;
constexpr int offsetSeconds = 3600;

std::unique_ptr<icu::SimpleDateFormat> makeFormat() {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(datePattern),
                                                        icu::Locale("en_US_POSIX"), status);
  format->setLenient(false);
  // The format takes ownership of the zone, so nothing here deletes it. SimpleTimeZone counts in
  // milliseconds, hence 3600 * 1000 = 3,600,000. When writing, this zone supplies the +0100; when
  // reading, the offset in the text decides.
  format->adoptTimeZone(new icu::SimpleTimeZone(offsetSeconds * 1000, "offset"));
  return format;
}

// The reading steps on ICU: cut the comment, then a strict parse of the whole rest.
UDate icuRead(icu::SimpleDateFormat& format, std::u16string_view text) {
  // Leaves "Tue, 3 Mar 2015 14:05:09 +0100". Without a comment find gives npos, and substr then
  // keeps the whole text.
  text = text.substr(0, text.find(u" ("));
  const icu::UnicodeString source(text.data(), static_cast<int32_t>(text.size()));
  icu::ParsePosition position(0);
  const UDate date = format.parse(source, position);
  // parse may stop early and still return a date, so the index must have reached the end, 30 for
  // headerText once cut. Anything else counts as unread and gives 0.
  return position.getIndex() == source.length() ? date : 0;
}

}  // namespace

static void BM_ReadMailDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(VTDFReadMailDate(headerText));
}
BENCHMARK(BM_ReadMailDate);

static void BM_IcuReadFormatterPerCall(benchmark::State& state) {
  for (auto _ : state) {
    // Made inside the loop, so that building and destroying the formatter are part of the measured
    // time.
    auto format = makeFormat();
    benchmark::DoNotOptimize(icuRead(*format, headerText));
  }
}
BENCHMARK(BM_IcuReadFormatterPerCall);

static void BM_IcuReadFormatterReused(benchmark::State& state) {
  auto format = makeFormat();
  for (auto _ : state) benchmark::DoNotOptimize(icuRead(*format, headerText));
}
BENCHMARK(BM_IcuReadFormatterReused);

static void BM_WriteMailDate(benchmark::State& state) {
  std::int64_t instant = firstInstant;
  // Advancing by a second each time gives every call a new text to write; the first is for
  // 14:05:10.
  for (auto _ : state) benchmark::DoNotOptimize(VTDFWriteMailDate(++instant, offsetSeconds));
}
BENCHMARK(BM_WriteMailDate);

static void BM_IcuWriteFormatterPerCall(benchmark::State& state) {
  std::int64_t instant = firstInstant;
  for (auto _ : state) {
    auto format = makeFormat();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(++instant) * 1000.0, text);
    benchmark::DoNotOptimize(text.length());
  }
}
BENCHMARK(BM_IcuWriteFormatterPerCall);

static void BM_IcuWriteFormatterReused(benchmark::State& state) {
  auto format = makeFormat();
  std::int64_t instant = firstInstant;
  for (auto _ : state) {
    // format appends to the string it is given, so a fresh one per iteration keeps the text from
    // growing. UDate is in milliseconds, hence the factor of 1000 below.
    icu::UnicodeString text;
    format->format(static_cast<UDate>(++instant) * 1000.0, text);
    benchmark::DoNotOptimize(text.length());
  }
}
BENCHMARK(BM_IcuWriteFormatterReused);
BENCHMARK_MAIN();
