// Dictionary lookups by string key and string formatting against the plain C++ they stand in
// for, in one binary so the ratios come from one run. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

namespace {

constexpr int entryCount = 50;

std::u16string keyText(int i) {
  std::string text = "VTDFDeferroSetting" + std::to_string(i);
  return std::u16string(text.begin(), text.end());
}

// A defaults-sized dictionary, looked up with a literal key as call sites do.
void DictionaryObjectForLiteralKey(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto dictionary = NSMutableDictionary::make();
  for (int i = 0; i < entryCount; ++i)
    dictionary->setObjectForKey(NSNumber::make(i), NSString::make(keyText(i)));
  dictionary->setObjectForKey(NSNumber::make(-1), "VTDFDeferroMode"_ns);
  for (auto _ : state)
    benchmark::DoNotOptimize(sel::objectForKey(dictionary, "VTDFDeferroMode"_ns));
}

void BaselineUnorderedMapFind(benchmark::State& state) {
  std::unordered_map<std::u16string, long> map;
  for (int i = 0; i < entryCount; ++i) map.emplace(keyText(i), i);
  map.emplace(u"VTDFDeferroMode", -1);
  const std::u16string key = u"VTDFDeferroMode";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key));
}

void FormatWithObjectAndInteger(benchmark::State& state) {
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(
        NSString::format("[%@ %@] line %d", "VTDeferroPluginDelegate"_ns, "checkForUpdate"_ns, 42));
  }
}

void BaselineSnprintf(benchmark::State& state) {
  char buffer[128];
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "[%s %s] line %d", "VTDeferroPluginDelegate",
                  "checkForUpdate", 42);
    // The platform's strings are UTF-16, so the baseline pays for the same widening.
    benchmark::DoNotOptimize(
        std::u16string(buffer, buffer + std::char_traits<char>::length(buffer)));
  }
}

}  // namespace

BENCHMARK(DictionaryObjectForLiteralKey);
BENCHMARK(BaselineUnorderedMapFind);
BENCHMARK(FormatWithObjectAndInteger);
BENCHMARK(BaselineSnprintf);
BENCHMARK_MAIN();
