#include "platform/foundation/SystemVersion.h"

#include <atomic>

namespace {

// The newest release the host knows, until it says which one it acts as.
std::atomic<int> minorRelease{11};

}  // namespace

int SystemVersion::minor() {
  return minorRelease.load(std::memory_order_relaxed);
}

void SystemVersion::setMinor(int minor) {
  minorRelease.store(minor, std::memory_order_relaxed);
}

OSErr Gestalt(OSType selector, SInt32* response) {
  if (!response) return gestaltUndefSelectorErr;
  switch (selector) {
    case gestaltSystemVersionMajor:
      *response = SystemVersion::major;
      return noErr;
    case gestaltSystemVersionMinor:
      *response = SystemVersion::minor();
      return noErr;
    case gestaltSystemVersionBugFix:
      *response = 0;
      return noErr;
  }
  return gestaltUndefSelectorErr;
}
