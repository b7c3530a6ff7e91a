// Sends from several threads while the method tables change: meant for the thread sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Objc.h"
#include "tests/support/RuntimeTesting.h"

namespace {

NSInteger one(id, SEL) {
  return 1;
}
NSInteger two(id, SEL) {
  return 2;
}

}  // namespace

TEST(Concurrency, SendsStaySoundWhileMethodsAreAddedAndExchanged) {
  Class cls = rt::ClassBuilder<NSObject>("ConcurrentClass", NSObject::classObject()).cls();
  rt::addMethod(cls, "value"_sel, rt::implementation<&one>());
  rt::addMethod(cls, "other"_sel, rt::implementation<&two>());
  auto object = rt::adopt(rt::createInstance(cls));

  std::atomic<bool> stop{false};
  std::atomic<long> wrong{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&] {
      while (!stop.load()) {
        NSInteger v = rt::msg<NSInteger>(object, "value"_sel);
        if (v != 1 && v != 2) wrong.fetch_add(1);
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    rt::exchangeImplementations(rt::instanceMethod(cls, "value"_sel),
                                rt::instanceMethod(cls, "other"_sel));
    // Each round adds a new selector, "added0" to "added199", so the method table keeps growing
    // while the senders look methods up in it.
    rt::addMethod(cls, rt::selRegisterName("added" + std::to_string(i)),
                  rt::implementation<&one>());
  }
  // Must come before the joins: the senders loop until they see it.
  stop.store(true);
  for (auto& t : senders) t.join();
  EXPECT_EQ(wrong.load(), 0);
  // An even number of exchanges leaves the original pairing.
  EXPECT_EQ(rt::msg<NSInteger>(object, "value"_sel), 1);
}

// Caches hold copies of implementations, so an exchange must reach every thread's next send even
// when every cache is warm.
TEST(Concurrency, AnExchangeAfterTheCachesAreWarmIsSeenByTheNextSendOnEveryThread) {
  Class cls = testing_support::makeClass("WarmCacheClass");
  rt::addMethod(cls, "value"_sel, rt::implementation<&one>());
  rt::addMethod(cls, "other"_sel, rt::implementation<&two>());
  auto object = testing_support::instanceOf(cls);
  constexpr int threads = 4;
  std::atomic<int> warmed{0};
  std::atomic<bool> exchanged{false};
  // Thread t writes only element t, so the vectors need no lock.
  std::vector<NSInteger> before(threads), after(threads);
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) before[t] = rt::msg<NSInteger>(object, "value"_sel);
      warmed.fetch_add(1);
      while (!exchanged.load()) std::this_thread::yield();
      after[t] = rt::msg<NSInteger>(object, "value"_sel);
    });
  }
  while (warmed.load() < threads) std::this_thread::yield();
  rt::exchangeImplementations(rt::instanceMethod(cls, "value"_sel),
                              rt::instanceMethod(cls, "other"_sel));
  // Set only after the exchange has returned, so a thread that sees true must get 2 from its very
  // next send.
  exchanged.store(true);
  for (auto& t : senders) t.join();
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(before[t], 1) << "thread " << t;
    EXPECT_EQ(after[t], 2) << "thread " << t;
  }
}
