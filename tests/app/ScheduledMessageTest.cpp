// A scheduled message's life as a person sees it through deferro-mail: imported into the
// Outbox, listed with its label, kept through restarts, and gone on time; what is not a message
// is refused, and a failed delivery is shown, except for a message the plug-in merely holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/DeferroMail.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* scheduledAt = "Mon, 2 Mar 2026 09:05:00 +0000";

std::string message(const std::string& subject, const std::string& schedule,
                    const std::string& date = scheduledAt) {
  std::string text = "From: Ada <ada@example.com>\r\nTo: bob@example.org\r\nSubject: " + subject +
                     "\r\nDate: " + date + "\r\n";
  if (!schedule.empty()) text += "DeferroDate: " + schedule + "\r\n";
  return text + "\r\nHello.\r\n";
}

class ScheduledMessage : public testing::Test {
 protected:
  void SetUp() override { init(""); }

  void init(const std::string& more) {
    ASSERT_EQ(deferroMail(scratch, at("") + "init --address ada@example.com " + more).status, 0);
  }
  std::string at(const std::string& now) const {
    return "--home '" + home + "' " + (now.empty() ? "" : "--now " + now + " ");
  }
  Outcome import(const std::string& text, const std::string& now, const std::string& more = "") {
    std::string file = scratch.path("message.eml");
    std::ofstream(file) << text;
    return deferroMail(scratch, at(now) + "import '" + file + "' " + more);
  }
  nlohmann::json list(const std::string& mailbox, const std::string& now,
                      const std::string& options = "") {
    Outcome listed = deferroMail(scratch, options + at(now) + "list " + mailbox + " --json");
    EXPECT_EQ(listed.status, 0) << listed.err;
    return nlohmann::json::parse(listed.out);
  }

  TemporaryFolder scratch;
  std::string home = scratch.path("home");
};

TEST_F(ScheduledMessage, WaitsWithItsLabelThroughARestartAndLeavesOnTheFirstPassAfterItsTime) {
  Outcome imported = import(message("Minutes", scheduledAt), "2026-03-02T09:00:00Z");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("waiting in the Outbox"), std::string::npos) << imported.out;

  // Every release's list shows the clock face of 9:05 in front of its own text; the viewer's
  // header too, on the releases that hook it.
  for (const char* release : {"7", "9", "11"}) {
    auto rows =
        list("outbox", "2026-03-02T09:01:00Z", std::string("--host-version ") + release + " ");
    ASSERT_EQ(rows.size(), 1u) << release;
    EXPECT_EQ(rows[0]["date_column"].get<std::string>().rfind("\U0001F558\u00A0", 0), 0u)
        << release << " " << rows[0]["date_column"];
    EXPECT_EQ(rows[0]["deferro_date"], scheduledAt);
    EXPECT_EQ(rows[0]["delivery_failure"], nullptr);
  }
  std::string id = list("outbox", "2026-03-02T09:01:00Z")[0]["id"];
  Outcome shown = deferroMail(
      scratch, "--host-version 9 " + at("2026-03-02T09:01:00Z") + "show " + id + " --json");
  ASSERT_EQ(shown.status, 0) << shown.err;
  auto viewed = nlohmann::json::parse(shown.out);
  EXPECT_EQ(viewed["header_date"].get<std::string>().rfind("\U0001F558\u00A0", 0), 0u) << viewed;
  EXPECT_EQ(viewed["headers"]["DeferroDate"], scheduledAt);

  // A run that stops before the time: the message is still waiting, its schedule intact.
  ASSERT_EQ(deferroMail(scratch, at("2026-03-02T09:01:00Z") + "run --for 3m").status, 0);
  auto waiting = list("outbox", "2026-03-02T09:04:30Z");
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0]["id"], id);
  EXPECT_EQ(waiting[0]["date_column"].get<std::string>().rfind("\U0001F558\u00A0", 0), 0u);

  // The next start's passes come at 09:04:30, 09:04:50 (held: ten seconds ahead) and 09:05:10.
  ASSERT_EQ(deferroMail(scratch, at("2026-03-02T09:04:30Z") + "run --for 1m").status, 0);
  EXPECT_TRUE(list("outbox", "2026-03-02T09:06:00Z").empty());
  auto sent = list("sent", "2026-03-02T09:06:00Z");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["id"], id);
  EXPECT_EQ(sent[0]["date_column"].get<std::string>().find("\U0001F558"), std::string::npos);
  EXPECT_EQ(sent[0]["deferro_date"], scheduledAt);
  // The schedule is the sender's own: the recipient's copy goes without it.
  auto delivered = list("delivered", "2026-03-02T09:06:00Z");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(delivered[0]["deferro_date"].is_null());
  EXPECT_EQ(delivered[0]["date"], scheduledAt);
}

// Looking at a home never sends from it: a message that fell due while no host ran is still
// waiting after list, show and inspect, and leaves with the next host that delivers.
TEST_F(ScheduledMessage, CommandsThatOnlyLookNeverDeliverWhatIsDue) {
  ASSERT_EQ(import(message("Minutes", scheduledAt), "2026-03-02T09:00:00Z").status, 0);
  const std::string later = "2026-03-02T09:10:00Z";
  std::string id = list("outbox", later)[0]["id"];
  const std::string looks[] = {"list outbox", "list sent", "show " + id, "inspect menu",
                               "inspect compose"};
  for (const std::string& look : looks) {
    Outcome looked = deferroMail(scratch, at(later) + look);
    EXPECT_EQ(looked.status, 0) << look << ": " << looked.err;
    auto waiting = list("outbox", later);
    ASSERT_EQ(waiting.size(), 1u) << look;
    EXPECT_EQ(waiting[0]["id"], id) << look;
  }
  EXPECT_TRUE(list("delivered", later).empty());
  ASSERT_EQ(deferroMail(scratch, at(later) + "run --for 1s").status, 0);
  EXPECT_TRUE(list("outbox", later).empty());
  EXPECT_EQ(list("delivered", later).size(), 1u);
}

TEST_F(ScheduledMessage, AMessageFreeToLeaveHasLeftWhenTheImportReturns) {
  Outcome imported = import(message("Now", ""), "2026-03-02T09:00:00Z");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("delivered"), std::string::npos) << imported.out;
  EXPECT_TRUE(list("outbox", "2026-03-02T09:00:00Z").empty());
  EXPECT_EQ(list("sent", "2026-03-02T09:00:00Z").size(), 1u);
}

TEST_F(ScheduledMessage, WhatIsNotAMessageIsRefusedInOneLineAndNothingIsStored) {
  for (std::string text : {std::string("just some words\n"), std::string("\x89PNG\r\n\x1a\n", 8),
                           std::string("From ada@example.com\nno colon here\n\nbody\n")}) {
    Outcome refused = import(text, "2026-03-02T09:00:00Z");
    EXPECT_EQ(refused.status, 2) << text;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_TRUE(refused.out.empty());
  }
  for (const char* mailbox : {"outbox", "sent", "inbox", "drafts"})
    EXPECT_TRUE(list(mailbox, "2026-03-02T09:00:00Z").empty()) << mailbox;
  EXPECT_FALSE(fs::exists(home + "/Library/Mail/DeliveryFailures.plist"));

  Outcome unknown = deferroMail(scratch, at("") + "show 1772442000.M000000Q00000099P1Rdeadbeef");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no message"), std::string::npos) << unknown.err;
}

// Delivery through a server that is not there fails. The host's own failed-delivery handling
// records that for any message; the plug-in's hooked handler does nothing for a message that its
// gate merely holds, and so only a plug-in-less host shows a failure for a scheduled message.
TEST_F(ScheduledMessage, AFailureIsShownForWhatWasTriedButNotForWhatThePlugInHolds) {
  fs::remove_all(home);
  init("--smtp smtp://127.0.0.1:9");
  std::string future = "Mon, 2 Mar 2026 10:00:00 +0000";
  ASSERT_EQ(import(message("Held", future, future), "2026-03-02T09:00:00Z").status, 0);
  ASSERT_EQ(import(message("Tried", ""), "2026-03-02T09:00:00Z").status, 0);
  auto withPlugIn = list("outbox", "2026-03-02T09:00:00Z");
  ASSERT_EQ(withPlugIn.size(), 2u);
  EXPECT_EQ(withPlugIn[0]["subject"], "Held");
  EXPECT_EQ(withPlugIn[0]["delivery_failure"], nullptr);
  EXPECT_EQ(withPlugIn[1]["subject"], "Tried");
  EXPECT_TRUE(withPlugIn[1]["delivery_failure"].is_string()) << withPlugIn[1];

  fs::remove_all(home + "/Library/Mail/Bundles/Deferro.mailbundle");
  ASSERT_EQ(deferroMail(scratch, at("2026-03-02T09:00:30Z") + "run --for 1s").status, 0);
  auto withoutPlugIn = list("outbox", "2026-03-02T09:00:30Z");
  ASSERT_EQ(withoutPlugIn.size(), 2u);
  EXPECT_TRUE(withoutPlugIn[0]["delivery_failure"].is_string()) << withoutPlugIn[0];
  Outcome shown =
      deferroMail(scratch, at("") + "show " + withoutPlugIn[0]["id"].get<std::string>());
  EXPECT_NE(shown.out.find("Not delivered: "), std::string::npos) << shown.out;
}

TEST_F(ScheduledMessage, TheDemoTellsThePathAndEndsWell) {
  Outcome demo = deferroMail(scratch, "demo");
  EXPECT_EQ(demo.status, 0) << demo.err;
  for (const char* step : {"1. ", "2. ", "3. ", "4. ", "\U0001F558", "Message > Deferro",
                           "exact-date mode on 2026-03-02 09:03:00", "left on the first pass"})
    EXPECT_NE(demo.out.find(step), std::string::npos) << step << "\n" << demo.out;
}

}  // namespace
