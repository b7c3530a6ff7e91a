#include "plugin/core/VTDFFunctions.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSRecursiveLock.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "plugin/core/VTDFClassNameCache.h"

namespace {

// Both live for the process. Reads of the cache need no lock; `threadlock` serializes writes.
struct ClassNameLookup {
  rt::Ref<NSRecursiveLock> threadlock = rt::make<NSRecursiveLock>();
  VTDFClassNameCache classNameLookup;
};

ClassNameLookup& state() {
  static auto* lookup = new ClassNameLookup;
  return *lookup;
}

Class lookUpWithPrefixes(const std::string& name) {
  for (const char* prefix : {"", "MF", "MC"})
    if (Class cls = rt::lookUpClass(prefix + name)) return cls;
  return nil;
}

// The miss path, kept out of line so that a cached lookup stays a few instructions.
[[gnu::noinline]] Class lookUpAndRemember(NSString* name) {
  Class found = name ? lookUpWithPrefixes(name->utf8()) : nil;
  if (!found) {
    NSLog("WARNING: Could not find a class for %@", name);
    return nil;
  }
  ClassNameLookup& lookup = state();
  sel::lock(lookup.threadlock);
  lookup.classNameLookup.insert(name->utf16(), found);
  sel::unlock(lookup.threadlock);
  return found;
}

}  // namespace

Class VTDFClassFromString(NSString* name) {
  static ClassNameLookup& lookup = state();
  if (name)
    if (Class cached = lookup.classNameLookup.find(name->utf16())) return cached;
  return lookUpAndRemember(name);
}
