/*
 * Forwards the three lock messages to one std::mutex, so a thread must not lock again while it
 * holds it.
 */
#include "platform/foundation/NSLock.h"

#include "platform/foundation/FoundationSelectors.h"

void NSLock::lock() {
  mutex_.lock();
}
void NSLock::unlock() {
  mutex_.unlock();
}
BOOL NSLock::tryLock() {
  return mutex_.try_lock();
}

DEFERRO_IMPLEMENT(NSLock, NSObject) {
  c.method<&NSLock::lock>(sel::lock)
      .method<&NSLock::unlock>(sel::unlock)
      .method<&NSLock::tryLock>("tryLock");
}
