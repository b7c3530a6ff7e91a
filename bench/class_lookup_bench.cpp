// A cached host-class lookup against the plain hash-map lookup it must stay close to, and the
// heap allocations a cached lookup makes (the "allocs/lookup" counter must read 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFFunctions.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_CachedClassFromString(benchmark::State& state) {
  static Class host = rt::ClassBuilder<NSObject>("MFBenchMailApp", NSObject::classObject()).cls();
  NSString* name = "BenchMailApp"_ns;
  if (VTDFClassFromString(name) != host) state.SkipWithError("lookup failed");
  long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(VTDFClassFromString(name));
  state.counters["allocs/lookup"] =
      benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_CachedClassFromString)->Threads(1)->Threads(4);

static void BM_UnlockedUnorderedMap(benchmark::State& state) {
  static const std::unordered_map<std::string, Class> map = [] {
    std::unordered_map<std::string, Class> m;
    for (const char* n : {"MailApp", "DeliveryQueue", "ComposeBackEnd", "BenchMailApp"})
      m.emplace(n, NSObject::classObject());
    return m;
  }();
  const std::string name = "BenchMailApp";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(name));
}
BENCHMARK(BM_UnlockedUnorderedMap)->Threads(1)->Threads(4);

BENCHMARK_MAIN();
