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

struct NSDictionary;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"environment", NSDictionary*()> environment;
inline constexpr rt::Selector<"globallyUniqueString", NSString*()> globallyUniqueString;
inline constexpr rt::Selector<"isOperatingSystemAtLeastVersion:", BOOL(NSOperatingSystemVersion)>
    isOperatingSystemAtLeastVersion;
inline constexpr rt::Selector<"operatingSystemVersion", NSOperatingSystemVersion()>
    operatingSystemVersion;
inline constexpr rt::Selector<"operatingSystemVersionString", NSString*()>
    operatingSystemVersionString;
inline constexpr rt::Selector<"processIdentifier", int()> processIdentifier;
inline constexpr rt::Selector<"processInfo", id()> processInfo;
inline constexpr rt::Selector<"processName", NSString*()> processName;
}  // namespace sel
