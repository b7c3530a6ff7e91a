// Times as people type them, for --now and for --later's WHEN: the forms taken, the ones
// refused, and a named time that has already passed, which is refused rather than sent at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/DeferroMail.h"

namespace {

class TimeForms : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com").status,
              0);
    std::ofstream(scratch.path("m.eml")) << "From: ada@example.com\nTo: b@example.org\n\nx\n";
  }
  Outcome at(const std::string& now, const std::string& arguments) {
    return deferroMail(scratch, "--home '" + home + "' --now '" + now + "' " + arguments);
  }
  Outcome composeLater(const std::string& when) {
    return at("2026-03-02T09:00:00Z",
              "compose --to bob@example.org --subject X --later '" + when + "'");
  }

  TemporaryFolder scratch;
  std::string home = scratch.path("home");
};

// A message is stored under a name that begins with the clock's seconds and microseconds.
TEST_F(TimeForms, NowTakesMinutesFractionsAndEveryOffsetForm) {
  struct Case {
    const char* now;
    const char* storedAs;
  } taken[] = {
      {"2026-03-02T09:00:00Z", "1772442000.M000000"},
      {"2026-03-02T10:00+01:00", "1772442000.M000000"},
      {"2026-03-02T10:00:00+0100", "1772442000.M000000"},
      {"2026-03-02T03:30:00.25-05:30", "1772442000.M250000"},
      {"2026-03-02 09:00z", "1772442000.M000000"},
      {"2024-02-29T00:00Z", "1709164800.M000000"},
  };
  for (const Case& c : taken) {
    Outcome imported = at(c.now, "import --mailbox drafts '" + scratch.path("m.eml") + "'");
    ASSERT_EQ(imported.status, 0) << c.now << ": " << imported.err;
    EXPECT_EQ(imported.out.rfind(std::string("imported ") + c.storedAs, 0), 0u)
        << c.now << ": " << imported.out;
  }
  for (const char* refused :
       {"2026-02-30T09:00Z", "2025-02-29T09:00Z", "2026-04-31T09:00Z", "2026-03-02T24:00Z",
        "2026-03-02T09:60Z", "2026-03-02T09:00:60Z", "2026-13-02T09:00Z", "2026-03-02T09:00",
        "2026-03-02T9:00Z", "2026-03-02T09:00+1", "2026-03-02T09:00+15:00", "2026-03-02T09:00Z "}) {
    Outcome outcome = at(refused, "list");
    EXPECT_EQ(outcome.status, 2) << refused;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

TEST_F(TimeForms, LaterAtTakesTheSameFormsAndTheDialogSchedulesThatInstant) {
  for (const char* when :
       {"at:2026-03-02T10:30+01:00", "at:2026-03-02T04:30:00.5-0500", "at:2026-03-02T09:30Z"}) {
    Outcome scheduled = composeLater(when);
    EXPECT_EQ(scheduled.status, 0) << when << ": " << scheduled.err;
  }
  Outcome listed = at("2026-03-02T09:00:00Z", "list outbox --json");
  auto waiting = nlohmann::json::parse(listed.out);
  ASSERT_EQ(waiting.size(), 3u);
  for (const auto& message : waiting)
    EXPECT_EQ(message["deferro_date"], "Mon, 2 Mar 2026 09:30:00 +0000") << message;
}

// A time already gone would make the dialog send at once; it is refused with what to say
// instead, and in:0m still sends at once.
TEST_F(TimeForms, ATimeThatHasPassedIsRefusedAndInZeroMinutesMeansNow) {
  struct Case {
    const char* when;
    const char* told;
  } refused[] = {
      {"today:08:00", "08:00 today has passed (it is 09:00 now); say tomorrow:08:00"},
      {"today:08:59", "say tomorrow:08:59"},
      {"at:2026-03-02T08:59:59Z", "2026-03-02T08:59:59+00:00 has passed"},
      {"at:2026-02-30T10:00Z", "exist"},
      {"at:2026-03-02T24:00Z", "exist"},
  };
  for (const Case& c : refused) {
    Outcome outcome = composeLater(c.when);
    EXPECT_EQ(outcome.status, 2) << c.when;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.told), std::string::npos) << outcome.err;
  }
  // The minute that is running has not passed.
  EXPECT_EQ(composeLater("today:09:00").status, 0);
  EXPECT_EQ(composeLater("in:0m").status, 0);
  Outcome sent = at("2026-03-02T09:00:00Z", "list sent --json");
  EXPECT_EQ(nlohmann::json::parse(sent.out).size(), 2u) << sent.out;
}

}  // namespace
