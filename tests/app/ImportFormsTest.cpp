// Messages in the forms that older writers leave, imported through deferro-mail as a person
// imports them: put right on the way in, checked before the host starts as they will be stored,
// and delivered with what a queued message must carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/app/DeferroMail.h"

namespace fs = std::filesystem;

namespace {

class ImportForms : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(deferroMail(scratch, at + "init --address ada@example.com").status, 0);
  }
  Outcome import(const std::string& text) {
    std::ofstream(scratch.path("message.eml")) << text;
    return deferroMail(scratch, at + "import '" + scratch.path("message.eml") + "'");
  }
  std::vector<fs::path> delivered() const {
    std::vector<fs::path> files;
    if (fs::exists(home + "/Delivered/new"))
      for (const auto& entry : fs::directory_iterator(home + "/Delivered/new"))
        files.push_back(entry.path());
    return files;
  }

  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::string at = "--home '" + home + "' --tz UTC --now 2026-03-02T09:00:00Z ";
};

// The Message-ID left empty is what kept such a message in the Outbox: the local drop (like any
// receiver that files by it) refuses a message without one, on every pass. An envelope field in
// the input still goes, though it only reads as a field once the mbox line is gone.
TEST_F(ImportForms, AnMboxMessageWithAnEmptyMessageIdAndNoDateLeavesPutRight) {
  Outcome imported = import(
      "\xEF\xBB\xBF"
      "From ada@example.com Mon Mar  2 08:59:00 2026\n"
      "From : Ada <ada@example.com>\nTo: bob@example.org\nSubject\t: Minutes\n"
      "Deferro-Envelope-To: <mallory@example.net>\nMessage-ID:\n\nHello.\n");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("delivered: it is in Sent now"), std::string::npos) << imported.out;
  std::vector<fs::path> files = delivered();
  ASSERT_EQ(files.size(), 1u);
  std::string bytes = slurp(files.front());
  EXPECT_TRUE(std::regex_match(
      bytes, std::regex("From: Ada <ada@example.com>\nTo: bob@example.org\nSubject: Minutes\n"
                        "Message-ID: <[^<>@ ]+@example.com>\n"
                        "Date: Mon, 02 Mar 2026 09:00:00 \\+0000\n\nHello.\n")))
      << bytes;
}

TEST_F(ImportForms, AHeaderLineThatCannotBeFoldedIsRefusedBeforeTheHostStarts) {
  Outcome refused =
      import("From: ada@example.com\nTo: bob@example.org\nX-Token: " + std::string(1000, 't') +
             "\n\nHello.\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "deferro-mail: " + scratch.path("message.eml") +
                " is not an RFC 5322 message: line 3 of the header block is longer than 998 "
                "octets and has no space or tab to fold it at\n");
  EXPECT_TRUE(refused.out.empty()) << refused.out;
  EXPECT_FALSE(fs::exists(home + "/Library/Logs/Mail.log"));
  EXPECT_TRUE(delivered().empty());
}

}  // namespace
