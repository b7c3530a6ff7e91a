// Finding host classes by plain name under the prefixes that host releases use.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFFunctions.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/RuntimeTesting.h"

using testing_support::logged;
using testing_support::makeClass;

namespace {

// Asks the plug-in for a class by its plain name, after the tests have registered classes under
// plain, MF or MC names with makeClass. Together they pin down the order of the prefixes, the
// caching of hits but not of misses, the warning and the use from several threads. Registered
// classes and cached answers outlive a test, so each test works with names of its own.
Class lookUp(const char* name) {
  return VTDFClassFromString(NSString::make(name));
}

}  // namespace

TEST(ClassLookup, APrefixedClassIsFoundAndThenAnsweredFromTheCache) {
  Class prefixed = makeClass("MFLookupMailApp");
  EXPECT_EQ(lookUp("LookupMailApp"), prefixed);
  // Read after the first ask, so that the lookups which filled the cache are not counted and the
  // second ask must add none.
  std::size_t runtimeLookups = rt::classLookupCount();
  EXPECT_EQ(lookUp("LookupMailApp"), prefixed);
  EXPECT_EQ(rt::classLookupCount(), runtimeLookups) << "a cached name asked the runtime again";
}

TEST(ClassLookup, PrefixesAreTriedInOrderPlainThenMFThenMC) {
  // LookupOrder exists plain and with MF, LookupSecond with MF and MC, and LookupThird with MC
  // alone, so each name shows which prefix wins over the ones after it.
  Class plain = makeClass("LookupOrder");
  makeClass("MFLookupOrder");
  Class mf = makeClass("MFLookupSecond");
  makeClass("MCLookupSecond");
  Class mc = makeClass("MCLookupThird");
  EXPECT_EQ(lookUp("LookupOrder"), plain);
  EXPECT_EQ(lookUp("LookupSecond"), mf);
  EXPECT_EQ(lookUp("LookupThird"), mc);
}

TEST(ClassLookup, AMissingClassIsNilAndWarnsAtEveryAsk) {
  // Cleared first so that the count of 2 below comes from the two asks of this test.
  SystemLog::shared().clear();
  EXPECT_EQ(lookUp("LookupNowhere"), nil);
  EXPECT_EQ(lookUp("LookupNowhere"), nil);
  EXPECT_EQ(logged("WARNING: Could not find a class for LookupNowhere"), 2u);
  // A failed lookup is not remembered: the class is found once it exists.
  Class late = makeClass("LookupNowhere");
  EXPECT_EQ(lookUp("LookupNowhere"), late);
}

TEST(ClassLookup, ConcurrentCallersAllGetTheSameClasses) {
  std::vector<std::string> names;
  std::vector<Class> classes;
  for (int i = 0; i < 40; ++i) {
    names.push_back("LookupThreaded" + std::to_string(i));
    // Even numbers are registered plain and odd ones with MF, so 0 gives LookupThreaded0 and 1
    // gives MFLookupThreaded1, while names keeps the plain form for both.
    classes.push_back(makeClass((i % 2 ? "MF" : "") + names.back()));
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      // Autorelease pools belong to a thread, so each worker needs its own.
      rt::AutoreleasePool pool;
      for (int round = 0; round < 50; ++round)
        for (std::size_t i = 0; i < names.size(); ++i) {
          // Thread t starts 7 * t names further on, thread 5 at 35, so that in the first round
          // different names are being looked up and cached at the same moment.
          std::size_t k = (i + t * 7) % names.size();
          if (lookUp(names[k].c_str()) != classes[k]) wrong.fetch_add(1);
        }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}
