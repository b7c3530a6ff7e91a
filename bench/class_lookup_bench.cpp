// A cached host-class lookup against the plain hash-map lookup it must stay close to, and the
// heap allocations a cached lookup makes (the "allocs/lookup" counter must read 0).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "bench/AllocationCounting.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFFunctions.h"

// The host classes the plug-in asks for by name; both sides hold all of them, so the map is past
// the size below which the standard library scans instead of hashing.
const char* const hostClassNames[] = {"MVMailBundle",
                                      "MailApp",
                                      "DeliveryQueue",
                                      "MailDocumentEditor",
                                      "DocumentEditor",
                                      "ComposeViewController",
                                      "ComposeManager",
                                      "ComposeWindowController",
                                      "NoteDocumentEditor",
                                      "BorderlessToolbarItem",
                                      "ComposeBackEnd",
                                      "MailboxesOutlineViewStateStorage",
                                      "MessageListObjectProxy",
                                      "RichTableCellView",
                                      "MessageHeaderView",
                                      "HeaderViewController",
                                      "MailAccount",
                                      "Message",
                                      "MessageHeaders",
                                      "Mailbox",
                                      "MessageViewer",
                                      "OutgoingMessage",
                                      "MailboxUid",
                                      "LibraryMessage"};

void defineHostClasses() {
  static bool defined = [] {
    for (const char* name : hostClassNames)
      rt::ClassBuilder<NSObject>(std::string("MF") + name, NSObject::classObject());
    return true;
  }();
  (void)defined;
}

static void BM_CachedClassFromString(benchmark::State& state) {
  defineHostClasses();
  for (const char* name : hostClassNames) VTDFClassFromString(NSString::make(name));
  NSString* name = "MailboxUid"_ns;
  if (!VTDFClassFromString(name)) state.SkipWithError("lookup failed");
  long before = bench_allocations::count;
  for (auto _ : state) benchmark::DoNotOptimize(VTDFClassFromString(name));
  state.counters["allocs/lookup"] =
      benchmark::Counter(double(bench_allocations::count - before) / double(state.iterations()),
                         benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_CachedClassFromString)->Threads(1)->Threads(4);

static void BM_UnlockedUnorderedMap(benchmark::State& state) {
  static const std::unordered_map<std::string, Class> map = [] {
    std::unordered_map<std::string, Class> m;
    for (const char* name : hostClassNames) m.emplace(name, NSObject::classObject());
    return m;
  }();
  const std::string name = "MailboxUid";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(name));
}
BENCHMARK(BM_UnlockedUnorderedMap)->Threads(1)->Threads(4);

// For scale only: with so few entries the standard library compares keys one by one instead of
// hashing, which no table of the host's classes is small enough for.
static void BM_UnlockedUnorderedMapOfFour(benchmark::State& state) {
  static const std::unordered_map<std::string, Class> map = [] {
    std::unordered_map<std::string, Class> m;
    for (const char* name : {"MailApp", "DeliveryQueue", "ComposeBackEnd", "MailboxUid"})
      m.emplace(name, NSObject::classObject());
    return m;
  }();
  const std::string name = "MailboxUid";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(name));
}
BENCHMARK(BM_UnlockedUnorderedMapOfFour);

BENCHMARK_MAIN();
