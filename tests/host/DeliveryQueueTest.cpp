// The delivery queue's passes: one at a time on the queue's thread, requests made during a pass
// folded into one more pass, and a virtual clock that stands still while a pass runs.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "host/classes/HostClasses.h"
#include "host/delivery/DeliveryQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/runtime/Objc.h"

namespace {

// Each test gets a fresh queue, made after the release 7 classes are defined. The pass work
// captures a test's locals by reference and TearDown runs once they are gone, so a test body must
// wait for its last pass before it returns.
class DeliveryQueuePasses : public ::testing::Test {
 protected:
  void SetUp() override {
    host::defineHostClasses(*host::hostProfile(7));
    queue = rt::make<host::DeliveryQueue>();
  }
  void TearDown() override {
    queue->stop();
    Clock::useReal();
  }
  rt::Ref<host::DeliveryQueue> queue;
};

TEST_F(DeliveryQueuePasses, RequestsDuringAPassGiveExactlyOneMorePass) {
  std::latch firstPassStarted(1), requestsMade(1);
  std::atomic<int> passes{0};
  queue->setPassWork([&](host::DeliveryQueue*) {
    // Only pass 1 blocks here, which guarantees that the three later requests arrive while it is
    // still running; pass 2 skips the branch.
    if (++passes == 1) {
      firstPassStarted.count_down();
      requestsMade.wait();
    }
  });
  EXPECT_EQ(queue->requestPass(), 1u);
  firstPassStarted.wait();
  // The running pass may have read the Outbox before these: all three are covered by pass 2.
  std::vector<std::uint64_t> tickets{queue->requestPass(), queue->requestPass(),
                                     queue->requestPass()};
  // A ticket is the number of the pass that covers the request, so three requests made during pass
  // 1 share ticket 2 instead of getting 2, 3 and 4.
  EXPECT_EQ(tickets, (std::vector<std::uint64_t>{2, 2, 2}));
  requestsMade.count_down();
  queue->waitForPass(2);
  queue->stop();
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(queue->finishedPasses(), 2u);
}

TEST_F(DeliveryQueuePasses, PassesNeverOverlapWhoeverAsks) {
  std::atomic<int> inPass{0}, mostAtOnce{0};
  queue->setPassWork([&](host::DeliveryQueue*) {
    // A pass that is alone sees 1; one that began before another had left would see 2.
    int now = ++inPass;
    mostAtOnce = std::max(mostAtOnce.load(), now);
    --inPass;
  });
  std::vector<std::thread> askers;
  std::vector<std::uint64_t> lastTickets(4);
  for (int i = 0; i < 4; ++i)
    askers.emplace_back([&, i] {
      for (int n = 0; n < 200; ++n) lastTickets[i] = queue->requestPass();
    });
  for (auto& asker : askers) asker.join();
  for (std::uint64_t ticket : lastTickets) queue->waitForPass(ticket);
  EXPECT_EQ(mostAtOnce, 1);
  // How the 800 requests fold into passes depends on thread timing, so only a lower bound holds.
  EXPECT_GE(queue->finishedPasses(), 1u);
}

TEST_F(DeliveryQueuePasses, AVirtualClockStandsStillWhileAPassRuns) {
  Clock::useVirtual(1000.0);
  std::latch passStarted(1), advancerWaiting(1);
  std::atomic<bool> advanced{false};
  std::atomic<double> seenAtEnd{0};
  queue->setPassWork([&](host::DeliveryQueue*) {
    passStarted.count_down();
    advancerWaiting.wait();
    seenAtEnd = Clock::now();
    EXPECT_FALSE(advanced);
  });
  std::uint64_t ticket = queue->requestPass();
  passStarted.wait();
  std::thread advancer([&] {
    // Counting down must come before advanceTo: the pass waits for this latch and the clock waits
    // for the pass, so the other order would deadlock.
    advancerWaiting.count_down();
    Clock::advanceTo(1020.0);
    advanced = true;
  });
  queue->waitForPass(ticket);
  advancer.join();
  EXPECT_EQ(seenAtEnd, 1000.0);
  EXPECT_EQ(Clock::now(), 1020.0);
}

}  // namespace
