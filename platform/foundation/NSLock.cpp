#include "platform/foundation/NSLock.h"

void NSLock::lock() { mutex_.lock(); }
void NSLock::unlock() { mutex_.unlock(); }
BOOL NSLock::tryLock() { return mutex_.try_lock(); }

DEFERRO_IMPLEMENT(NSLock, NSObject) {
  c.method<&NSLock::lock>("lock").method<&NSLock::unlock>("unlock").method<&NSLock::tryLock>(
      "tryLock");
}
