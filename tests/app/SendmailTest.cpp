// deferro-mail sendmail as mail programs call it: the envelope its caller gives, kept with the
// queued message across a restart; Bcc never transmitted; the options and exit statuses
// sendmail's callers know; a schedule given on the command line or in the message's header.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/support/SmtpServer.h"

namespace {

using Addresses = std::vector<std::string>;

// Runs the built program as a child process and judges it by exit status, printed text, mailbox
// listings and what a local SMTP server received. A test calls init first to create a home in its
// own scratch folder, pipes messages in through sendmail, which builds on withInput, and reads the
// result back through list and fileOf. The clock is passed in with --now wherever a date matters,
// nine unless a test gives another, so computed dates can be compared as literal text.
const std::string nine = "2026-03-02T09:00:00Z";

class Sendmail : public testing::Test {
 protected:
  // The home delivers to the local drop unless a test gives it a server.
  void init(const std::string& smtp = "") {
    // ASSERT_EQ returns from init alone, so after a failure here the calling test still goes on.
    ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com" +
                                       (smtp.empty() ? "" : " --smtp " + smtp))
                  .status,
              0);
  }
  // Runs `program ARGUMENTS` with the message on standard input.
  Outcome withInput(const std::string& message, const std::string& arguments) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the command reads it; binary mode keeps the line ends as the test wrote them.
    std::ofstream(scratch.path("in.eml"), std::ios::binary) << message;
    std::string out = scratch.path("out.txt"), err = scratch.path("err.txt");
    // Paths are quoted for the shell, but arguments is not: the shell splits it into words, and a
    // test that needs a space inside a value brings its own quotes, as the -F case does.
    std::string command = std::string("'") + DEFERRO_MAIL_PROGRAM + "' " + arguments + " <'" +
                          scratch.path("in.eml") + "' >'" + out + "' 2>'" + err + "'";
    int status = std::system(command.c_str());
    // A program ended by a signal has no exit status; -1 matches none of the statuses the tests
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  }
  Outcome sendmail(const std::string& message, const std::string& arguments,
                   const std::string& now = nine) {
    // Global options stand before the word sendmail, and whatever follows it is read as sendmail's
    // own options. The clock goes in unquoted, so now must not contain a space.
    return withInput(message, "--home '" + home + "' --now " + now + " sendmail " + arguments);
  }
  nlohmann::json list(const std::string& mailbox, const std::string& now = nine) {
    Outcome listed =
        deferroMail(scratch, "--home '" + home + "' --now " + now + " list " + mailbox + " --json");
    // ASSERT_EQ cannot be used in a function that returns a value. If the listing failed and
    // printed nothing, parse throws, which GoogleTest reports as a failure of the test.
    EXPECT_EQ(listed.status, 0) << listed.err;
    return nlohmann::json::parse(listed.out);
  }
  // The message's headers and text as show prints them.
  std::string fileOf(const nlohmann::json& entry) {
    // entry is one element of what list returns and must have an id: operator[] on a const json
    // object does not add a missing key.
    return deferroMail(scratch, "--home '" + home + "' show " + entry["id"].get<std::string>()).out;
  }

  // Must stay declared before home, whose initialiser calls scratch.path: members are initialised
  // in the order of declaration.
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
};

// Each of the three recipient headers names a different person, so a recipient list shows which
// headers were read. Lines end in a bare LF, and the fixed Message-ID lets a test see that it
// survives scheduling.
const std::string memo =
    "From: Ada <ada@example.com>\nTo: bob@example.org\nCc: carol@example.net\n"
    "Bcc: dave@example.com\nSubject: Memo\nMessage-ID: <memo@example.com>\n\nThe memo.\n";

TEST_F(Sendmail, TheEnvelopeIsTheCallersAndBccNeverReachesARecipient) {
  SmtpServer server;
  init(server.url());
  // Without -t only the command line counts, so erin alone is expected although memo names three
  // others. With -t and addresses together the two sets are merged: bob stands in both and is
  // expected once, so three from the headers plus erin make four.
  struct Case {
    const char* arguments;
    Addresses recipients;
  } cases[] = {
      {"erin@example.com", {"erin@example.com"}},
      {"-t", {"bob@example.org", "carol@example.net", "dave@example.com"}},
      {"-t -i -- erin@example.com,bob@example.org",
       {"bob@example.org", "carol@example.net", "dave@example.com", "erin@example.com"}},
  };
  for (const Case& c : cases) {
    Outcome sent = sendmail(memo, c.arguments);
    ASSERT_EQ(sent.status, 0) << c.arguments << ": " << sent.err;
    // The message left during the call itself, so the server holds one message per case, in the
    // order of the cases.
    EXPECT_NE(sent.out.find("delivered"), std::string::npos) << sent.out;
  }
  auto received = server.received();
  // This has to be an assertion that stops the test, because the loop below uses the index of
  // received for cases too.
  ASSERT_EQ(received.size(), std::size(cases));
  for (std::size_t i = 0; i < received.size(); ++i) {
    // The envelope sender is the bare address, without the display name that memo's From header
    // carries.
    EXPECT_EQ(received[i].from, "ada@example.com");
    EXPECT_EQ(received[i].recipients, cases[i].recipients) << cases[i].arguments;
    EXPECT_EQ(received[i].data.find("Bcc"), std::string::npos) << received[i].data;
    EXPECT_EQ(received[i].data.find("Deferro-"), std::string::npos) << received[i].data;
    // memo was written with LF alone, so finding CR LF here shows that line ends are converted for
    // transmission.
    EXPECT_NE(received[i].data.find("Subject: Memo\r\n"), std::string::npos);
  }
}

TEST_F(Sendmail, AMessageWithoutFromGetsTheAccountsAddressAndTheNameOfDashF) {
  init();
  auto bare = [](const char* subject) {
    return std::string("To: bob@example.org\nSubject: ") + subject + "\n\nNo sender.\n";
  };
  ASSERT_EQ(sendmail(bare("Bare"), "-f ada@example.com bob@example.org").status, 0);
  // The shell removes the single quotes, so the program gets a name with double quotes inside it.
  // In the From header the name must be a quoted string with those inner quotes escaped by
  // backslashes.
  ASSERT_EQ(sendmail(bare("Named"), "-F 'Ada \"the\" Lovelace' bob@example.org").status, 0);
  // memo has a From header of its own, which wins over the name given with -F.
  ASSERT_EQ(sendmail(memo, "-F Someone bob@example.org").status, 0);
  // Stored in one second of the clock, the three have no order of their own: find each by its
  // subject.
  std::map<std::string, nlohmann::json> sent;
  for (const auto& entry : list("sent")) sent[entry["subject"]] = entry;
  // Two messages with the same subject would share one key, so three keys prove that three
  // different messages were stored.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent["Bare"]["from"], "ada@example.com");
  EXPECT_NE(fileOf(sent["Named"]).find("From: \"Ada \\\"the\\\" Lovelace\" <ada@example.com>"),
            std::string::npos)
      << fileOf(sent["Named"]);
  // With Bare and Named passed over, only memo's message is left to check.
  for (const auto& [subject, entry] : sent)
    if (subject != "Bare" && subject != "Named")
      EXPECT_EQ(entry["from"], "Ada <ada@example.com>") << subject;
  EXPECT_FALSE(sent["Bare"]["date"].get<std::string>().empty()) << "no Date was given";
}

// Each refusal is one line with its sysexits status, and leaves nothing in any mailbox.
TEST_F(Sendmail, WhatIsRefusedGetsTheStatusSendmailsCallersExpectAndStoresNothing) {
  init();
  struct Case {
    const char* what;
    std::string message;
    const char* arguments;
    // In sysexits terms 64 is a usage error and 65 is bad input data. The same mistake therefore
    // has two statuses: an unreadable time gives 64 in --later and 65 in the Deferro-Later header.
    // The times called past are 08:00 and 08:30, against a clock at 09:00.
    int status;
  } cases[] = {
      {"an option sendmail has but this one lacks", memo, "-bs bob@example.org", 64},
      {"an unknown option", memo, "-x bob@example.org", 64},
      {"-f without its value", memo, "-f", 64},
      {"-f of no account", memo, "-f eve@example.com bob@example.org", 64},
      {"no recipient", memo, "", 64},
      {"no recipient with -t", "From: ada@example.com\nSubject: x\n\nx\n", "-t", 64},
      {"an argument that is no address", memo, "-- bob", 64},
      {"an unreadable --later", memo, "--later soon bob@example.org", 64},
      {"--later cancel", memo, "--later cancel bob@example.org", 64},
      {"--later at a past time", memo, "--later at:2026-03-02T08:00Z bob@example.org", 64},
      {"no message", "Hello there, no header here.\n", "bob@example.org", 65},
      {"empty input", "", "bob@example.org", 65},
      {"an unreadable Deferro-Later", "Deferro-Later: next week\n" + memo, "-t", 65},
      {"a Deferro-Later in the past", "Deferro-Later: today:08:30\n" + memo, "-t", 65},
      {"no recipient in the window, scheduled", "From: ada@example.com\nSubject: x\n\nx\n",
       "--later in:1h bob@example.org", 65},
  };
  for (const Case& c : cases) {
    Outcome refused = sendmail(c.message, c.arguments);
    EXPECT_EQ(refused.status, c.status) << c.what << ": " << refused.err;
    // Exactly one newline rules out both a silent refusal and a message spread over several lines.
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
  // A global option sendmail's caller gave wrong is its usage error too.
  EXPECT_EQ(sendmail(memo, "bob@example.org", "2026-02-30T09:00Z").status, 64);
  // The refusals above share one home, so a single look at the end covers them together.
  for (const char* mailbox : {"outbox", "sent", "drafts"})
    EXPECT_TRUE(list(mailbox).empty()) << mailbox;

  // Calls withInput directly because the sendmail helper names the fixture's own home. The status
  // for a home that was never set up is 73, sysexits' code for output that cannot be created.
  Outcome noHome =
      withInput(memo, "--home '" + scratch.path("missing") + "' sendmail bob@example.org");
  EXPECT_EQ(noHome.status, 73) << noHome.err;
}

TEST_F(Sendmail, OptionsThatChangeNothingAreTakenAndADotLineEndsTheMessageWithoutDashI) {
  init();
  // A line with a lone dot, then more text: how much of this is stored shows whether the dot was
  // taken as the end of input.
  const std::string withDot = memo + ".\nafter the dot\n";
  ASSERT_EQ(sendmail(withDot, "-oem -odb -odi -bm -v bob@example.org").status, 0);
  ASSERT_EQ(sendmail(withDot, "-oi bob@example.org").status, 0);
  auto sent = list("sent");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(fileOf(sent[0]).find("after the dot"), std::string::npos);
  // With -oi the dot is stored as an ordinary line, neither dropped nor doubled, and the text
  // after it is kept.
  EXPECT_NE(fileOf(sent[1]).find("\n.\nafter the dot\n"), std::string::npos);
}

// Called by the name sendmail, through a link, the program is deferro-mail sendmail on the home
// of $DEFERRO_HOME.
TEST_F(Sendmail, RunAsSendmailItWorksOnTheHomeOfDeferroHome) {
  init();
  std::string link = scratch.path("sendmail");
  ASSERT_EQ(::symlink(DEFERRO_MAIL_PROGRAM, link.c_str()), 0);
  std::ofstream(scratch.path("in.eml")) << memo;
  // Neither --home nor --now is given: the home can come only from the environment, and this run
  // uses the real clock.
  std::string command = "DEFERRO_HOME='" + home + "' '" + link + "' -t <'" +
                        scratch.path("in.eml") + "' >/dev/null 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  EXPECT_EQ(list("sent").size(), 1u);
}

// Scheduled by --later or by the message's own Deferro-Later header: the dialog computes the
// date, the plug-in stamps it, the header is gone, and the envelope given on the command line
// survives the restart of the host that later sends it.
TEST_F(Sendmail, AScheduledMessageKeepsItsEnvelopeAcrossARestartAndLeavesOnTime) {
  SmtpServer server;
  init(server.url());
  // Ten minutes after nine is 09:10. erin appears in none of memo's headers, so her address can
  // later come only from the envelope that was stored.
  Outcome byOption = sendmail(memo, "--later in:10m erin@example.com");
  ASSERT_EQ(byOption.status, 0) << byOption.err;
  EXPECT_NE(byOption.out.find("scheduled: "), std::string::npos) << byOption.out;
  Outcome byHeader = sendmail("Deferro-Later: today:09:30\n" + memo, "-t");
  ASSERT_EQ(byHeader.status, 0) << byHeader.err;

  // One minute after queuing, both departures are still ahead, so both messages must be waiting.
  auto waiting = list("outbox", "2026-03-02T09:01:00Z");
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0]["deferro_date"], "Mon, 2 Mar 2026 09:10:00 +0000");
  EXPECT_EQ(waiting[1]["deferro_date"], "Mon, 2 Mar 2026 09:30:00 +0000");
  // Date shows the planned departure rather than the moment the message was handed in.
  EXPECT_EQ(waiting[0]["date"], waiting[0]["deferro_date"]);
  // 9:10 shows the nine o'clock face.
  EXPECT_EQ(waiting[0]["date_column"].get<std::string>().rfind("\U0001F558\u00A0", 0), 0u);
  EXPECT_EQ(fileOf(waiting[1]).find("Deferro-Later"), std::string::npos);
  EXPECT_TRUE(list("drafts").empty()) << "the reopened draft stayed";
  EXPECT_TRUE(server.received().empty());

  // A new process takes up the home at 09:01 and runs until 09:31, past both 09:10 and 09:30, so
  // both messages leave in this one run.
  ASSERT_EQ(
      deferroMail(scratch, "--home '" + home +
                               "' --now 2026-03-02T09:01:00Z run --until 2026-03-02T09:31:00Z")
          .status,
      0);
  auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  // Messages leave in the order they fall due, so the 09:10 one, for erin alone, comes first.
  EXPECT_EQ(received[0].recipients, Addresses{"erin@example.com"});
  EXPECT_EQ(received[1].recipients,
            (Addresses{"bob@example.org", "carol@example.net", "dave@example.com"}));
  for (const auto& message : received) {
    EXPECT_EQ(message.data.find("Bcc"), std::string::npos);
    EXPECT_EQ(message.data.find("Deferro-Envelope"), std::string::npos);
    EXPECT_NE(message.data.find("Message-ID: <memo@example.com>"), std::string::npos)
        << "the reopened message lost its Message-ID";
  }
}

TEST_F(Sendmail, ImportLaterSchedulesAMessageFileThroughTheDialog) {
  init();
  std::ofstream(scratch.path("memo.eml")) << memo;
  std::string at = "--home '" + home + "' --now " + nine + " ";
  // The clock stands on Monday 2 March, so tomorrow:08:15 is Tuesday 3 March at 08:15.
  Outcome scheduled =
      deferroMail(scratch, at + "import --later tomorrow:08:15 '" + scratch.path("memo.eml") + "'");
  ASSERT_EQ(scheduled.status, 0) << scheduled.err;
  auto waiting = list("outbox");
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0]["deferro_date"], "Tue, 3 Mar 2026 08:15:00 +0000");
  Outcome intoInbox = deferroMail(
      scratch, at + "import --mailbox inbox --later in:1h '" + scratch.path("memo.eml") + "'");
  // import reports wrong usage with 2, where the sendmail command uses 64; the inbox stays empty
  // because the refusal comes before anything is stored.
  EXPECT_EQ(intoInbox.status, 2);
  EXPECT_TRUE(list("inbox").empty());
}

}  // namespace
