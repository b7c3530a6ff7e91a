// Locks: a recursive lock is taken again by its holder but not by another thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSLock.h"
#include "platform/foundation/NSRecursiveLock.h"
#include "platform/runtime/NSObject.h"

namespace {

// Tries locks from a second thread and from the thread that holds them. The helper joins its
// thread before reading the result, so the plain bool needs no lock of its own, and a lock it wins
// is released on the thread that took it.
template <class Lock>
bool otherThreadGets(Lock* lock) {
  bool got = false;
  std::thread([&] {
    got = sel::tryLock(lock);
    if (got) sel::unlock(lock);
  }).join();
  return got;
}

}  // namespace

TEST(NSRecursiveLock, HolderTakesItAgainOthersWaitUntilTheLastUnlock) {
  auto lock = rt::make<NSRecursiveLock>();
  sel::lock(lock);
  EXPECT_TRUE(sel::tryLock(lock));
  EXPECT_FALSE(otherThreadGets(lock.get()));
  // Two holds minus one leaves one, so the other thread must still fail.
  sel::unlock(lock);
  EXPECT_FALSE(otherThreadGets(lock.get())) << "still held once";
  sel::unlock(lock);
  EXPECT_TRUE(otherThreadGets(lock.get()));
}

TEST(NSLock, IsNotTakenTwice) {
  auto lock = rt::make<NSLock>();
  // The guard holds the lock until the test ends. A further try by the same thread answers no
  // instead of blocking.
  std::lock_guard guard(*lock);
  EXPECT_FALSE(sel::tryLock(lock));
  EXPECT_FALSE(otherThreadGets(lock.get()));
}
