// A full disk, made for the program alone: a preloaded shim (tests/fixtures/FullDisk.cpp) fails
// every write and flush under one folder with ENOSPC. A message that cannot be stored is a
// failure that says why, never "cancelled"; an install cut short leaves no half bundle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/DeferroMail.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// The program with the disk full under `full`. A sanitizer runtime of the program would refuse
// to come after the shim; it is told that the order is meant.
Outcome onFullDisk(const TemporaryFolder& scratch, const std::string& full,
                   const std::string& arguments) {
  std::string out = scratch.path("out.txt"), err = scratch.path("err.txt");
  std::string command = std::string("env LD_PRELOAD='") + DEFERRO_TEST_FULL_DISK_SHIM +
                        "' ASAN_OPTIONS=verify_asan_link_order=0 DEFERRO_TEST_FULL_DISK='" + full +
                        "' '" + DEFERRO_MAIL_PROGRAM + "' " + arguments + " </dev/null >'" + out +
                        "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

std::size_t entriesOf(const std::string& folder) {
  std::error_code ignored;
  std::size_t n = 0;
  for (auto it = fs::directory_iterator(folder, ignored);
       !ignored && it != fs::directory_iterator(); it.increment(ignored))
    ++n;
  return n;
}

}  // namespace

TEST(FullDisk, AMessageThatCannotBeStoredFailsWithTheReasonAndNothingIsLeftBehind) {
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ann@example.org").status, 0);
  std::string mailboxes = home + "/Library/Mail/Local";
  for (const char* ending : {"--send", "--later in:2h"}) {
    SCOPED_TRACE(ending);
    Outcome composed = onFullDisk(scratch, mailboxes,
                                  "--home '" + home +
                                      "' --now 2026-03-02T09:00:00Z compose --to bob@example.org "
                                      "--subject Hello --body Hi " +
                                      ending);
    EXPECT_EQ(composed.status, 1) << composed.out << composed.err;
    EXPECT_EQ(composed.out.find("cancelled"), std::string::npos) << composed.out;
    EXPECT_NE(composed.err.find("the message cannot be stored: "), std::string::npos)
        << composed.err;
    EXPECT_NE(composed.err.find("No space left on device"), std::string::npos) << composed.err;
    for (const char* part : {"cur", "new", "tmp"})
      EXPECT_EQ(entriesOf(mailboxes + "/Outbox.maildir/" + part), 0u) << part;
  }
}

TEST(FullDisk, InitNamesTheReasonAndLeavesNoHalfCopiedBundle) {
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::string bundles = home + "/Library/Mail/Bundles";
  // A fresh home, and one whose older copy must stay whole.
  Outcome fresh = onFullDisk(scratch, bundles, "--home '" + home + "' init");
  EXPECT_EQ(fresh.status, 1);
  EXPECT_NE(fresh.err.find("No space left on device"), std::string::npos) << fresh.err;
  EXPECT_EQ(entriesOf(bundles), 0u);

  ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init").status, 0);
  std::string executable = bundles + "/Deferro.mailbundle/Contents/MacOS/Deferro";
  auto size = fs::file_size(executable);
  // An installed copy that differs from the program's, so that init installs the bundle again.
  std::string info = bundles + "/Deferro.mailbundle/Contents/Info.plist";
  std::ofstream(info, std::ios::app) << "\n";
  auto infoSize = fs::file_size(info);
  Outcome again = onFullDisk(scratch, bundles, "--home '" + home + "' init");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("No space left on device"), std::string::npos) << again.err;
  EXPECT_EQ(entriesOf(bundles), 1u);
  EXPECT_EQ(fs::file_size(executable), size);
  EXPECT_EQ(fs::file_size(info), infoSize);
}
