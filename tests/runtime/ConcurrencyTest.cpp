// Sends from several threads while the method tables change: meant for the thread sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Objc.h"

namespace {

NSInteger one(id, SEL) { return 1; }
NSInteger two(id, SEL) { return 2; }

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
    rt::addMethod(cls, rt::selRegisterName("added" + std::to_string(i)),
                  rt::implementation<&one>());
  }
  stop.store(true);
  for (auto& t : senders) t.join();
  EXPECT_EQ(wrong.load(), 0);
  // An even number of exchanges leaves the original pairing.
  EXPECT_EQ(rt::msg<NSInteger>(object, "value"_sel), 1);
}
