// The compose tests' host: a process acts as one release, so each release is looked at in a
// child process of the test binary, which starts the host on a fresh mail home with one account
// (me@example.org, delivering to the home's local drop) and runs the checks there.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "host/MailHost.h"
#include "host/store/MailStore.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/Ref.h"
#include "tests/support/TemporaryFolder.h"

namespace compose_testing {

inline void giveTheHomeItsAccount() {
  auto account = NSDictionary::make({
      {"AccountType"_ns, "LocalAccount"_ns},
      {"AccountName"_ns, "me@example.org"_ns},
      {"EmailAddresses"_ns, NSArray::make({"me@example.org"_ns}).get()},
      {"AccountPath"_ns, "Library/Mail/Local"_ns},
  });
  sel::setObject_forKey(NSUserDefaults::standardUserDefaults(), NSArray::make({account.get()}),
                        "MailAccounts"_ns);
}

// The checks, in the child: their failures go to standard error, where the parent shows them,
// and make the child's exit status.
[[noreturn]] inline void runInChild(int minor, const std::function<void()>& checks) {
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    TemporaryFolder home;
    NSUserDefaults::configure(home.root(), "com.example.mail");
    giveTheHomeItsAccount();
    host::startHost(minor, home.root());
    {
      rt::AutoreleasePool pool;
      checks();
    }
    host::stopHost();
  }
  for (int i = 0; i < failures.size(); ++i) {
    const testing::TestPartResult& failure = failures.GetTestPartResult(i);
    std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() ? failure.file_name() : "?",
                 failure.line_number(), failure.message());
  }
  std::exit(failures.size() == 0 ? 0 : 1);
}

// Runs `checks` in a new process of this binary acting as release 10.`minor`.
inline void inRelease(int minor, const std::function<void()>& checks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runInChild(minor, checks), testing::ExitedWithCode(0), "") << "10." << minor;
}

// The mail store of the started host.
inline host::MailStore& store() {
  return *host::MailStore::shared();
}

}  // namespace compose_testing
