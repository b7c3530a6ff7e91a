#include "platform/foundation/NSProcessInfo.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <tuple>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemVersion.h"

extern char** environ;

namespace {

NSString* newString(const std::string& text) {
  return autoreleased(NSString::make(text));
}

std::string commandName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

}  // namespace

struct NSProcessInfoClassSide {
  static id processInfo(Class, SEL) { return NSProcessInfo::processInfo(); }
};

NSProcessInfo* NSProcessInfo::processInfo() {
  static NSProcessInfo* const shared =
      static_cast<NSProcessInfo*>(rt::createInstance(classObject()));
  return shared;
}

std::string NSProcessInfo::uniqueString() {
  static std::mutex mutex;
  static std::mt19937_64 bits{std::random_device{}()};
  static std::atomic<unsigned long> counter{0};
  std::uint64_t high, low;
  {
    std::lock_guard lock(mutex);
    high = bits();
    low = bits();
  }
  char text[96];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX-%d-%016lX", unsigned(high >> 32),
                unsigned(high >> 16 & 0xFFFF), unsigned(high & 0xFFFF), unsigned(low >> 48),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull), int(getpid()),
                counter.fetch_add(1) + 1);
  return text;
}

NSString* NSProcessInfo::globallyUniqueString() const {
  return newString(uniqueString());
}

NSString* NSProcessInfo::processName() const {
  static const std::string name = commandName();
  return newString(name);
}

int NSProcessInfo::processIdentifier() const {
  return int(getpid());
}

NSDictionary* NSProcessInfo::environment() const {
  auto variables = NSMutableDictionary::make();
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view line(*entry);
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    variables->setObjectForKey(NSString::make(line.substr(equals + 1)),
                               NSString::make(line.substr(0, equals)));
  }
  return autoreleased(rt::Ref<NSDictionary>(variables.get()));
}

NSOperatingSystemVersion NSProcessInfo::operatingSystemVersion() const {
  return {SystemVersion::major, SystemVersion::minor(), 0};
}

NSString* NSProcessInfo::operatingSystemVersionString() const {
  return newString("Version " + std::to_string(SystemVersion::major) + "." +
                   std::to_string(SystemVersion::minor()));
}

BOOL NSProcessInfo::isOperatingSystemAtLeastVersion(NSOperatingSystemVersion version) const {
  NSOperatingSystemVersion own = operatingSystemVersion();
  return std::tie(own.majorVersion, own.minorVersion, own.patchVersion) >=
         std::tie(version.majorVersion, version.minorVersion, version.patchVersion);
}

DEFERRO_IMPLEMENT(NSProcessInfo, NSObject) {
  c.method<&NSProcessInfo::globallyUniqueString>(sel::globallyUniqueString)
      .method<&NSProcessInfo::processName>(sel::processName)
      .method<&NSProcessInfo::processIdentifier>(sel::processIdentifier)
      .method<&NSProcessInfo::environment>(sel::environment)
      .method<&NSProcessInfo::operatingSystemVersion>(sel::operatingSystemVersion)
      .method<&NSProcessInfo::operatingSystemVersionString>(sel::operatingSystemVersionString)
      .method<&NSProcessInfo::isOperatingSystemAtLeastVersion>("isOperatingSystemAtLeastVersion:");
  c.classMethod<&NSProcessInfoClassSide::processInfo>(sel::processInfo);
}
