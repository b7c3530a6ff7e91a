// The delivery gate's decision on one Outbox message of the host against the host's own reading
// of the same two headers, and the heap allocations of each (the "allocs/message" counters must
// match: the decision may allocate nothing beyond what the host's reading does). The host runs the
// decision for every Outbox message on every pass of its queue.
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "bench/AllocationCounting.h"
#include "host/classes/HostClasses.h"
#include "host/store/Message.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "plugin/scheduling/VTDFHoldBack.h"

namespace {

NSString* mailDate(double secondsFromNow) {
  return sel::mailHeaderStringFromDate(NSString::classObject(),
                                       NSDate::make(Clock::now() + secondsFromNow));
}

// An outgoing message of the host as a mail client writes it, with Date among the first headers
// and DeferroDate, which stamping adds, last.
rt::Ref<host::Message> outgoingMessage(NSString* date, NSString* schedule) {
  static const bool hostReady = [] {
    host::defineHostClasses(*host::hostProfile(11));
    return true;
  }();
  (void)hostReady;
  std::string text =
      "From: Ann Example <ann@example.com>\r\nContent-Type: text/plain; charset=us-ascii\r\n"
      "Content-Transfer-Encoding: 7bit\r\nMime-Version: 1.0 (Mac OS X Mail 9.3)\r\n"
      "Subject: Minutes of Tuesday's meeting\r\n";
  if (date) text += "Date: " + toUTF8(date) + "\r\n";
  text +=
      "Message-Id: <5E1B0C52-7A0D-4C4B-9D35-2C1C5A2F0E11@example.com>\r\n"
      "To: Ben Example <ben@example.com>\r\nX-Mailer: Apple Mail (2.3124)\r\n";
  if (schedule) text += "DeferroDate: " + toUTF8(schedule) + "\r\n";
  return host::Message::makeOutgoing(text + "\r\nThe minutes.\r\n");
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/message"] =
      benchmark::Counter(double(bench_allocations::count - before) / double(state.iterations()));
}

// What the host itself does with the two headers: the message's headers, and two lookups.
void BM_HostReadsDateAndSchedule(benchmark::State& state) {
  auto message = outgoingMessage(mailDate(3600), mailDate(3600));
  NSString* date = "Date"_ns;
  NSString* schedule = "DeferroDate"_ns;
  const long before = bench_allocations::count;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    id headers = sel::headers(message);
    benchmark::DoNotOptimize(sel::firstHeaderForKey(headers, date));
    benchmark::DoNotOptimize(sel::firstHeaderForKey(headers, schedule));
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_HostReadsDateAndSchedule);

// The decision on one message, from the message itself: its headers, both lookups and the
// reading of what they hold.
void gateDecision(benchmark::State& state, NSString* date, NSString* schedule, bool held) {
  auto message = outgoingMessage(date, schedule);
  if (VTDFIsHeldBack(message) != held) state.SkipWithError("unexpected decision");
  const long before = bench_allocations::count;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(VTDFIsHeldBack(message));
  }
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

BENCHMARK_MAIN();
