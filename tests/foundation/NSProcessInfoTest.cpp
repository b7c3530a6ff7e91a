// Process information: unique strings and the operating-system release the host sets.
#include <gtest/gtest.h>

#include <set>

#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemVersion.h"

namespace {

// Checks the process information object and the system release that the host can change while
// running. The release is a process-wide setting, so the fixture saves the minor number when it is
// constructed for a test and puts it back in TearDown, even after a failed check.
class NSProcessInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { SystemVersion::setMinor(savedMinor); }
  id info() { return sel::processInfo(NSProcessInfo::classObject()); }
  int savedMinor = SystemVersion::minor();
};

}  // namespace

TEST_F(NSProcessInfoTest, GloballyUniqueStringsNeverRepeat) {
  // A set drops duplicates, so any repeated string would leave fewer than 1000 entries.
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(toUTF8(sel::globallyUniqueString(info())));
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(info(), NSProcessInfo::processInfo());
  EXPECT_FALSE(toUTF8(sel::processName(info())).empty());
}

TEST_F(NSProcessInfoTest, SystemVersionIsTheReleaseTheHostActsAs) {
  for (int minor : {9, 11}) {
    SystemVersion::setMinor(minor);
    SInt32 answer = -1;
    EXPECT_EQ(Gestalt(gestaltSystemVersionMinor, &answer), noErr);
    EXPECT_EQ(answer, minor);
    auto version = sel::operatingSystemVersion(info());
    EXPECT_EQ(version.majorVersion, 10);
    EXPECT_EQ(version.minorVersion, minor);
  }
  // The loop left the minor number at 11, so 10.11 passes the 10.10 test. With 9 it fails, since
  // the parts are compared as numbers.
  EXPECT_TRUE(sel::isOperatingSystemAtLeastVersion(info(), NSOperatingSystemVersion{10, 10, 0}));
  SystemVersion::setMinor(9);
  EXPECT_FALSE(sel::isOperatingSystemAtLeastVersion(info(), NSOperatingSystemVersion{10, 10, 0}));
  SInt32 untouched = 42;
  EXPECT_EQ(Gestalt(fourCharCode("xxxx"), &untouched), gestaltUndefSelectorErr);
  // An unknown selector reports an error and leaves the caller's variable as it was.
  EXPECT_EQ(untouched, 42);
}
