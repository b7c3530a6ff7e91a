// What the process knows about itself: its name and identifier, its environment, unique
// strings for naming files, and the operating-system release it reports (SystemVersion.h).
#pragma once

#include <string>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSDictionary;
struct NSString;

struct NSOperatingSystemVersion {
  NSInteger majorVersion = 0;
  NSInteger minorVersion = 0;
  NSInteger patchVersion = 0;
};

DEFERRO_ENCODING(NSOperatingSystemVersion, "{NSOperatingSystemVersion=qqq}");

struct NSProcessInfo : NSObject {
  DEFERRO_OBJECT(NSProcessInfo, NSObject);

  static NSProcessInfo* processInfo();
  // Unique across processes and machines: random bits, the process and a per-process count.
  static std::string uniqueString();

  NSString* globallyUniqueString() const;
  NSString* processName() const;
  int processIdentifier() const;
  NSDictionary* environment() const;
  NSOperatingSystemVersion operatingSystemVersion() const;
  NSString* operatingSystemVersionString() const;
  BOOL isOperatingSystemAtLeastVersion(NSOperatingSystemVersion version) const;
};
