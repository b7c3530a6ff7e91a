// Locks: a recursive lock is taken again by its holder but not by another thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/NSLock.h"
#include "platform/foundation/NSRecursiveLock.h"

namespace {

template <class Lock>
rt::Ref<Lock> makeLock() {
  return rt::adopt(rt::cast<Lock>(rt::msg<id>(Lock::classObject(), "new"_sel)));
}

template <class Lock>
bool otherThreadGets(Lock* lock) {
  bool got = false;
  std::thread([&] {
    got = rt::msg<BOOL>(lock, "tryLock"_sel);
    if (got) rt::msg<void>(lock, "unlock"_sel);
  }).join();
  return got;
}

}  // namespace

TEST(NSRecursiveLock, HolderTakesItAgainOthersWaitUntilTheLastUnlock) {
  auto lock = makeLock<NSRecursiveLock>();
  rt::msg<void>(lock, "lock"_sel);
  EXPECT_TRUE(rt::msg<BOOL>(lock, "tryLock"_sel));
  EXPECT_FALSE(otherThreadGets(lock.get()));
  rt::msg<void>(lock, "unlock"_sel);
  EXPECT_FALSE(otherThreadGets(lock.get())) << "still held once";
  rt::msg<void>(lock, "unlock"_sel);
  EXPECT_TRUE(otherThreadGets(lock.get()));
}

TEST(NSLock, IsNotTakenTwice) {
  auto lock = makeLock<NSLock>();
  std::lock_guard guard(*lock);
  EXPECT_FALSE(rt::msg<BOOL>(lock, "tryLock"_sel));
  EXPECT_FALSE(otherThreadGets(lock.get()));
}
