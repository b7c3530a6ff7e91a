// The delivery gate's decision on one Outbox message against the host's own reading of the same
// two headers, and the heap allocations of each (the "allocs/message" counters must match: the
// decision may allocate nothing beyond what the host's reading does). The host runs the
// decision for every Outbox message on every pass of its queue.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "plugin/scheduling/VTDFHoldBack.h"

namespace {
thread_local long allocations = 0;
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The counting operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Stands in for the host's MessageHeaders until the host's own class can be measured here: the
// headers in the order the message has them, each name and value kept as a string, and the first
// value of a name answered as the stored string. Header names compare without regard to case.
struct BenchHostHeaders : NSObject {
  DEFERRO_OBJECT(BenchHostHeaders, NSObject);
  std::vector<std::pair<rt::Ref<NSString>, rt::Ref<NSString>>> fields;

  static bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char16_t x = a[i], y = b[i];
      if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
      if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
      if (x != y) return false;
    }
    return true;
  }

  NSString* firstHeaderForKey(NSString* key) const {
    for (const auto& [name, value] : fields)
      if (sameName(name->utf16(), key->utf16())) return value;
    return nil;
  }
};

// Stands in for the host's outgoing message: it answers its headers.
struct BenchHostMessage : NSObject {
  DEFERRO_OBJECT(BenchHostMessage, NSObject);
  rt::Ref<BenchHostHeaders> headerFields = rt::make<BenchHostHeaders>();

  id headers() const { return headerFields.get(); }
};

NSString* mailDate(double secondsFromNow) {
  return sel::mailHeaderStringFromDate(NSString::classObject(),
                                       NSDate::make(Clock::now() + secondsFromNow));
}

// An outgoing message as a mail client writes it, with Date among the first headers and
// DeferroDate, which stamping adds, last.
rt::Ref<BenchHostMessage> outgoingMessage(NSString* date, NSString* schedule) {
  auto message = rt::make<BenchHostMessage>();
  auto& fields = message->headerFields->fields;
  auto add = [&](const char* name, NSString* value) {
    if (value) fields.emplace_back(NSString::make(name), value);
  };
  add("From", "Ann Example <ann@example.com>"_ns);
  add("Content-Type", "text/plain; charset=us-ascii"_ns);
  add("Content-Transfer-Encoding", "7bit"_ns);
  add("Mime-Version", "1.0 (Mac OS X Mail 9.3)"_ns);
  add("Subject", "Minutes of Tuesday's meeting"_ns);
  add("Date", date);
  add("Message-Id", "<5E1B0C52-7A0D-4C4B-9D35-2C1C5A2F0E11@example.com>"_ns);
  add("To", "Ben Example <ben@example.com>"_ns);
  add("X-Mailer", "Apple Mail (2.3124)"_ns);
  add("DeferroDate", schedule);
  return message;
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/message"] =
      benchmark::Counter(double(allocations - before) / double(state.iterations()));
}

// What the host itself does with the two headers: two lookups on the message's headers.
void BM_HostReadsDateAndSchedule(benchmark::State& state) {
  rt::AutoreleasePool pool;
  auto message = outgoingMessage(mailDate(3600), mailDate(3600));
  id headers = sel::headers(message);
  NSString* date = "Date"_ns;
  NSString* schedule = "DeferroDate"_ns;
  const long before = allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sel::firstHeaderForKey(headers, date));
    benchmark::DoNotOptimize(sel::firstHeaderForKey(headers, schedule));
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_HostReadsDateAndSchedule);

// The decision on one message, from the message itself: its headers, both lookups and the
// reading of what they hold.
void gateDecision(benchmark::State& state, NSString* date, NSString* schedule, bool held) {
  rt::AutoreleasePool pool;
  auto message = outgoingMessage(date, schedule);
  if (VTDFIsHeldBack(message) != held) state.SkipWithError("unexpected decision");
  const long before = allocations;
  for (auto _ : state) benchmark::DoNotOptimize(VTDFIsHeldBack(message));
  reportAllocations(state, before);
}

// Stamped for an hour ahead, both headers one text: held, which is what most Outbox messages of
// a user who schedules are on most passes.
void BM_GateHeldStamped(benchmark::State& state) {
  NSString* stamp = mailDate(3600);
  gateDecision(state, stamp, stamp, true);
}
BENCHMARK(BM_GateHeldStamped);

// Stamped for a minute ago: due, and let through.
void BM_GateDueStamped(benchmark::State& state) {
  NSString* stamp = mailDate(-60);
  gateDecision(state, stamp, stamp, false);
}
BENCHMARK(BM_GateDueStamped);

// A schedule that has come, with a Date that another writer changed: both texts are read.
void BM_GateDueBothRead(benchmark::State& state) {
  gateDecision(state, mailDate(-30), mailDate(-60), false);
}
BENCHMARK(BM_GateDueBothRead);

// Never scheduled: no DeferroDate, nothing to read.
void BM_GateUnscheduled(benchmark::State& state) {
  gateDecision(state, mailDate(3600), nil, false);
}
BENCHMARK(BM_GateUnscheduled);

}  // namespace

DEFERRO_IMPLEMENT(BenchHostHeaders, NSObject) {
  c.method<&BenchHostHeaders::firstHeaderForKey>(sel::firstHeaderForKey);
}

DEFERRO_IMPLEMENT(BenchHostMessage, NSObject) {
  c.method<&BenchHostMessage::headers>(sel::headers);
}

BENCHMARK_MAIN();
