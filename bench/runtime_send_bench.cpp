// A cached message send against the C++ calls it stands in for, in one binary so the ratios
// come from one run. Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include "platform/runtime/Objc.h"

namespace {

// A cache line each, so the threads of the scaling run do not share one through their totals.
struct alignas(64) Accumulator : NSObject {
  DEFERRO_OBJECT(Accumulator, NSObject);
  NSInteger total = 0;
  NSInteger add(NSInteger n) { return total += n; }
};

struct VirtualBase {
  virtual ~VirtualBase() = default;
  virtual NSInteger add(NSInteger n) = 0;
};

struct VirtualAccumulator final : VirtualBase {
  NSInteger total = 0;
  __attribute__((noinline)) NSInteger add(NSInteger n) override { return total += n; }
};

struct DirectAccumulator {
  NSInteger total = 0;
  __attribute__((noinline)) NSInteger add(NSInteger n) { return total += n; }
};

// Keeps the compiler from seeing the dynamic type behind the pointer.
__attribute__((noinline)) VirtualBase* opaque(VirtualBase* p) {
  benchmark::DoNotOptimize(p);
  return p;
}

}  // namespace

namespace sel {
inline constexpr rt::Selector<"add:", NSInteger(NSInteger)> add;
}

DEFERRO_IMPLEMENT(Accumulator, NSObject) {
  c.method<&Accumulator::add>(sel::add);
}

// One accumulator per thread, so threads share only the class and its cache. The receiver sits in
// a local, as the virtual call's does.
static void BM_CachedMessageSend(benchmark::State& state) {
  rt::Ref<Accumulator> object = rt::make<Accumulator>();
  sel::add(object, 1);
  id receiver = object.get();
  benchmark::DoNotOptimize(receiver);
  for (auto _ : state) benchmark::DoNotOptimize(sel::add(receiver, 1));
}
BENCHMARK(BM_CachedMessageSend)->Threads(1)->Threads(4);

// The untyped send of a selector made at run time, for comparison.
static void BM_CachedUntypedSend(benchmark::State& state) {
  rt::Ref<Accumulator> object = rt::make<Accumulator>();
  id receiver = object.get();
  SEL add = rt::selRegisterName("add:");
  benchmark::DoNotOptimize(receiver);
  for (auto _ : state) benchmark::DoNotOptimize(rt::msg<NSInteger>(receiver, add, NSInteger{1}));
}
BENCHMARK(BM_CachedUntypedSend);

static void BM_VirtualCall(benchmark::State& state) {
  VirtualAccumulator concrete;
  VirtualBase* object = opaque(&concrete);
  for (auto _ : state) benchmark::DoNotOptimize(object->add(1));
}
BENCHMARK(BM_VirtualCall)->Threads(1)->Threads(4);

static void BM_DirectCall(benchmark::State& state) {
  DirectAccumulator object;
  for (auto _ : state) benchmark::DoNotOptimize(object.add(1));
}
BENCHMARK(BM_DirectCall);

BENCHMARK_MAIN();
