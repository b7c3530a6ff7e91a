// Schedules far ahead, chosen in the dialog through compose --later at:, are kept as chosen: in
// the message's two schedule headers, and in the user defaults that the dialog computes from
// and opens with the next time. A date the defaults could not keep once made the dialog compute
// from an older one and send the message decades early.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/app/DeferroMail.h"

namespace {

TEST(FarDates, TheDialogSchedulesAndKeepsDatesUpToYear9999) {
  TemporaryFolder scratch;
  const std::string home = "--home '" + scratch.path("home") + "' --now 2026-03-02T09:00:00Z ";
  ASSERT_EQ(deferroMail(scratch, home + "init --address ann@example.org").status, 0);
  struct Case {
    const char* at;
    const char* header;  // the mail date form of the same instant
  };
  // Each after the other in one home: each must replace the last use's choice, not keep it.
  const Case cases[] = {
      {"2070-05-01T10:00:00Z", "Thu, 1 May 2070 10:00:00 +0000"},
      {"2500-06-15T08:30:00Z", "Tue, 15 Jun 2500 08:30:00 +0000"},
      {"9999-12-31T23:59:00Z", "Fri, 31 Dec 9999 23:59:00 +0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    Outcome composed = deferroMail(scratch, home +
                                                "compose --to bob@example.org --subject Far "
                                                "--body x --later at:" +
                                                c.at);
    ASSERT_EQ(composed.status, 0) << composed.err;
    ASSERT_EQ(composed.out.rfind("scheduled: ", 0), 0u) << composed.out;
    std::string id = composed.out.substr(11, composed.out.find(' ', 11) - 11);

    Outcome listed = deferroMail(scratch, home + "list --json");
    ASSERT_EQ(listed.status, 0) << listed.err;
    bool found = false;
    for (const auto& row : nlohmann::json::parse(listed.out)) {
      if (row["id"] != id) continue;
      found = true;
      EXPECT_EQ(row["deferro_date"], c.header);
      EXPECT_EQ(row["date"], c.header);
    }
    EXPECT_TRUE(found) << listed.out;

    std::string defaults = slurp(scratch.path("home/Library/Preferences/com.apple.mail.plist"));
    EXPECT_TRUE(std::regex_search(
        defaults, std::regex(std::string("<key>VTDFDeferroDate</key>\\s*<date>") + c.at)))
        << defaults;
  }
  Outcome waiting = deferroMail(scratch, home + "list --json");
  EXPECT_EQ(nlohmann::json::parse(waiting.out).size(), 3u);
  EXPECT_TRUE(
      nlohmann::json::parse(deferroMail(scratch, home + "list delivered --json").out).empty());
}

}  // namespace
