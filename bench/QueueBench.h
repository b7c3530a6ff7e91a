// The fixture and the two rows of the queue benchmarks: one pass of the host's delivery queue
// over an Outbox of QUEUE_BENCH_MESSAGES scheduled messages that are all still waiting, with the
// plug-in's delivery gate in place, against the baseline of reading the header blocks of the same
// files from disk. The pass is what every 20 seconds costs a user who schedules a lot. Included
// by one benchmark source per Outbox size (a host, and so its store, is one per process).
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/classes/HostClasses.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/OutboxDelivery.h"
#include "host/store/MailStore.h"
#include "host/store/MessageParsing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFHookTable.h"

namespace fs = std::filesystem;

namespace {

constexpr int release = 11;

struct Outbox {
  fs::path home;
  std::vector<std::string> files;
  host::DeliveryQueue* queue = nullptr;

  explicit Outbox(int waitingMessages) {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "deferro-queue-bench-XXXXXX").string();
    home = ::mkdtemp(pattern.data());
    fs::path cur = home / "Library/Mail/Local/Outbox.maildir/cur";
    fs::create_directories(cur);
    double now = Clock::now() + Clock::referenceDateFrom1970;
    std::string schedule = host::headerDateText(now + 3600, 0);
    for (int i = 0; i < waitingMessages; ++i) {
      std::string file =
          (cur / (std::to_string(static_cast<long>(now)) + ".B" + std::to_string(i) + ".bench:2,"))
              .string();
      std::ofstream(file) << "From: Ann Example <ann@example.com>\r\nTo: Ben Example "
                             "<ben@example.com>\r\nSubject: Report number "
                          << i << "\r\nMessage-ID: <bench-" << i
                          << "@example.com>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; "
                             "charset=utf-8\r\nDate: "
                          << schedule << "\r\nDeferroDate: " << schedule
                          << "\r\n\r\nThe report, as promised.\r\n";
      files.push_back(file);
    }
    SystemVersion::setMinor(release);
    NSUserDefaults::configure(home.string(), "com.example.mail");
    host::defineHostClasses(*host::hostProfile(release));
    host::MailStore::setShared(host::MailStore::open(home.string()).value());
    host::startOutboxDelivery(*host::hostProfile(release), home.string(), true);
    queue = host::DeliveryQueue::shared();
    // The plug-in's delivery gate and failed-delivery hook, installed as its bootstrap does.
    std::vector<VTDFPlannedHook> gate;
    for (const VTDFPlannedHook& step : VTDFHookPlan(release))
      if (step.number == 2 || step.number == 5 || step.number == 22) gate.push_back(step);
    VTDFInstallHooks(gate);
  }
  ~Outbox() { fs::remove_all(home); }
};

Outbox& outbox() {
  static Outbox made(QUEUE_BENCH_MESSAGES);
  return made;
}

void BM_ReadHeaderBlocksFromDisk(benchmark::State& state) {
  const auto& files = outbox().files;
  std::string block(4096, '\0');
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& file : files) {
      int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      ssize_t length = ::read(fd, block.data(), block.size());
      ::close(fd);
      total += std::string_view(block.data(), length > 0 ? length : 0).find("\r\n\r\n");
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["messages"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadHeaderBlocksFromDisk)->Unit(benchmark::kMillisecond);

void BM_QueuePassOverWaitingMessages(benchmark::State& state) {
  Outbox& box = outbox();
  for (auto _ : state) host::deliverOutbox(box.queue);
  auto left = host::MailStore::shared()->messagesIn(host::MailboxKind::outbox).size();
  if (left != box.files.size()) state.SkipWithError("a waiting message left the Outbox");
  state.counters["messages"] = static_cast<double>(left);
}
BENCHMARK(BM_QueuePassOverWaitingMessages)->Unit(benchmark::kMillisecond);

}  // namespace
