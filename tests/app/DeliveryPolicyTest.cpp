// The host's delivery policy, through the program and a real SMTP server on the loopback
// interface, on the virtual clock: a permanent refusal is tried once and then waits for
// `retry`, a temporary one is tried again after 1, 2, 4, ... minutes, the state survives a
// restart, and status names the departure the plug-in's gate will decide.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/support/SmtpServer.h"

namespace fs = std::filesystem;

namespace {

const std::string plainMessage =
    "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: Figures\r\n"
    "Date: Mon, 2 Mar 2026 09:00:00 +0000\r\n\r\nHello.\r\n";

// The minutes after 09:00 of each failed try the host logged.
std::vector<int> failedTryMinutes(const std::string& home) {
  std::vector<int> minutes;
  std::istringstream lines(slurp(home + "/Library/Logs/Mail.log"));
  for (std::string line; std::getline(lines, line);)
    if (line.find("was not delivered") != std::string::npos && line.size() > 19)
      minutes.push_back((std::stoi(line.substr(11, 2)) - 9) * 60 + std::stoi(line.substr(14, 2)));
  return minutes;
}

struct Home {
  TemporaryFolder scratch;
  std::string root = scratch.path("home");
  Outcome operator()(const std::string& arguments) {
    return deferroMail(scratch, "--home '" + root + "' " + arguments);
  }
  // The one Outbox message's ID, from list.
  std::string onlyId() {
    auto listed = nlohmann::json::parse((*this)("list --json").out);
    return listed.size() == 1 ? listed[0]["id"].get<std::string>() : std::string();
  }
};

TEST(DeliveryPolicy, APermanentRefusalIsTriedOnceAndATemporaryOneBacksOffAcrossARestart) {
  struct Case {
    const char* name;
    SmtpServer::Options server;
    bool login;  // with a login the server refuses: 535
    bool permanent;
    std::vector<int> tries;  // minutes after 09:00
  };
  auto answering = [](const char* command, const char* reply) {
    SmtpServer::Options options;
    options.answers = {{command, reply}};
    return options;
  };
  SmtpServer::Options login;
  login.user = "ada";
  login.secret = "right";
  const Case cases[] = {
      {"550 to RCPT", answering("RCPT", "550 5.1.1 No such user here"), false, true, {0}},
      {"554 to DATA", answering("DATA", "554 5.7.1 Message refused"), false, true, {0}},
      {"535 to AUTH", login, true, true, {0}},
      {"451 to MAIL",
       answering("MAIL", "451 4.3.0 Try again later"),
       false,
       false,
       {0, 1, 3, 7, 15}},
      {"421 to DATA", answering("DATA", "421 4.3.2 Going down"), false, false, {0, 1, 3, 7, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer server(c.server);
    ASSERT_FALSE(server.url().empty());
    Home home;
    std::string account = "init --address ada@example.com --smtp " + server.url();
    if (c.login) {
      std::string secret = home.scratch.path("secret");
      std::ofstream(secret) << "wrong\n";
      fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
      account += " --smtp-user ada --smtp-tls none --smtp-secret-file '" + secret + "'";
    }
    ASSERT_EQ(home(account).status, 0);
    std::ofstream(home.scratch.path("m.eml")) << plainMessage;
    ASSERT_EQ(home("--now 2026-03-02T09:00:00Z import '" + home.scratch.path("m.eml") + "'").status,
              0);
    std::string id = home.onlyId();
    // Stopped at 09:02 and started again: the next try stays at 09:03, not at the restart.
    ASSERT_EQ(home("--now 2026-03-02T09:00:00Z run --for 2m").status, 0);
    Outcome second = home("--now 2026-03-02T09:02:00Z run --for 14m");
    ASSERT_EQ(second.status, 0);
    std::size_t tries = c.login ? server.authentications().size() : server.mailCommands();
    EXPECT_EQ(tries, c.tries.size());
    EXPECT_EQ(failedTryMinutes(home.root), c.tries);

    Outcome listed = home("--now 2026-03-02T09:16:00Z list");
    Outcome status = home("--now 2026-03-02T09:16:00Z status");
    auto state = nlohmann::json::parse(home("list --json").out)[0]["delivery_state"];
    if (c.permanent) {
      EXPECT_EQ(state["kind"], "permanent");
      EXPECT_TRUE(state["next_try"].is_null());
      EXPECT_NE(listed.out.find("not tried again until deferro-mail retry " + id),
                std::string::npos)
          << listed.out;
      EXPECT_NE(status.out.find("failed: " + id), std::string::npos) << status.out;
      EXPECT_NE(status.out.find("nothing leaves until deferro-mail retry"), std::string::npos);
    } else {
      EXPECT_EQ(state["kind"], "temporary");
      EXPECT_EQ(state["tries"], 5);
      // The fifth failure at 09:15 waits 16 minutes.
      EXPECT_NE(listed.out.find("retrying, next try at Mar 2, 2026, 9:31"), std::string::npos)
          << listed.out;
      EXPECT_NE(status.out.find("is tried again Mar 2, 2026, 9:31"), std::string::npos)
          << status.out;
      EXPECT_NE(second.out.find("not delivered: " + id), std::string::npos) << second.out;
      EXPECT_NE(second.out.find("; retrying, next try at"), std::string::npos) << second.out;
    }
    // The server's own reply is what the person reads.
    std::string reply = c.login ? "535" : c.server.answers[0].second;
    EXPECT_NE(listed.out.find(reply), std::string::npos) << listed.out;
    EXPECT_NE(status.out.find("last failure: Mar 2, 2026, 9:"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find(reply), std::string::npos) << status.out;
  }
}

TEST(DeliveryPolicy, RetrySendsAFailedMessageAtTheNextPassAndRefusesOthers) {
  SmtpServer::Options refusal;
  refusal.answers = {{"RCPT", "550 5.1.1 No such user here"}};
  SmtpServer refusing(refusal);
  SmtpServer accepting;
  Home home;
  ASSERT_EQ(home("init --address ada@example.com --smtp " + refusing.url()).status, 0);
  std::ofstream(home.scratch.path("m.eml")) << plainMessage;
  ASSERT_EQ(home("--now 2026-03-02T09:00:00Z import '" + home.scratch.path("m.eml") + "'").status,
            0);
  std::string id = home.onlyId();
  ASSERT_FALSE(id.empty());

  // Mended settings alone send nothing: the refusal was final.
  ASSERT_EQ(home("init --address ada@example.com --smtp " + accepting.url()).status, 0);
  ASSERT_EQ(home("--now 2026-03-02T09:00:00Z run --for 10m").status, 0);
  EXPECT_EQ(accepting.mailCommands(), 0u);

  EXPECT_EQ(home("retry no-such-message").status, 1);
  Outcome retried = home("--now 2026-03-02T09:10:00Z retry " + id);
  EXPECT_EQ(retried.status, 0) << retried.err;
  EXPECT_NE(retried.out.find("delivered: it is in Sent now"), std::string::npos) << retried.out;
  ASSERT_EQ(accepting.received().size(), 1u);
  EXPECT_EQ(refusing.mailCommands(), 1u);
  // Its record has gone with it; a message that never failed needs no retry.
  EXPECT_EQ(slurp(home.root + "/Library/Mail/DeliveryFailures.plist").find(id), std::string::npos);
  std::ofstream(home.scratch.path("later.eml"))
      << "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: Later\r\n"
         "Date: Mon, 2 Mar 2026 12:00:00 +0000\r\nDeferroDate: Mon, 2 Mar 2026 12:00:00 +0000\r\n"
         "\r\nLater.\r\n";
  ASSERT_EQ(
      home("--now 2026-03-02T09:10:00Z import '" + home.scratch.path("later.eml") + "'").status, 0);
  Outcome notFailed = home("retry " + home.onlyId());
  EXPECT_EQ(notFailed.status, 1);
  EXPECT_NE(notFailed.err.find("has not failed"), std::string::npos) << notFailed.err;
}

// status names what the gate will decide: the later of DeferroDate and Date read strictly, a
// far date as that date, and a failed delivery's next try.
TEST(DeliveryPolicy, StatusNamesTheDepartureTheGateDecides) {
  struct Case {
    const char* name;
    std::string headers;
    const char* leavesAt;  // as status --json gives it
  };
  const Case cases[] = {
      {"Date later than DeferroDate",
       "Date: Mon, 2 Mar 2026 10:30:00 +0000\r\nDeferroDate: Mon, 2 Mar 2026 10:00:00 +0000\r\n",
       "2026-03-02T10:30:00+00:00"},
      {"DeferroDate later than Date",
       "Date: Mon, 2 Mar 2026 10:00:00 +0000\r\nDeferroDate: Mon, 2 Mar 2026 11:00:00 +0100\r\n",
       "2026-03-02T10:00:00+00:00"},
      {"a zone by name, which the gate does not read",
       "Date: Mon, 2 Mar 2026 10:00:00 +0000\r\nDeferroDate: Mon, 2 Mar 2026 09:30:00 GMT\r\n",
       "2026-03-02T10:00:00+00:00"},
      {"a year no pass reaches",
       "Date: Mon, 2 Mar 2026 09:00:00 +0000\r\nDeferroDate: Fri, 31 Dec 99999 23:59:59 +0000\r\n",
       "99999-12-31T23:59:59+00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    ASSERT_EQ(home("init --address ada@example.com").status, 0);
    std::ofstream(home.scratch.path("m.eml"))
        << "From: ada@example.com\r\nTo: bob@example.org\r\nSubject: Held\r\n"
        << c.headers << "\r\nHeld.\r\n";
    ASSERT_EQ(home("--now 2026-03-02T09:00:00Z import '" + home.scratch.path("m.eml") + "'").status,
              0);
    Outcome status = home("--tz UTC --now 2026-03-02T09:00:00Z status --json");
    auto next = nlohmann::json::parse(status.out)["next"];
    ASSERT_TRUE(next.is_object()) << status.out;
    EXPECT_EQ(next["leaves_at"], c.leavesAt);
  }
}

// A temporary failure of the local drop (its folder is a file here, as a full disk would refuse
// the write) is the last failure, and its next try the next departure.
TEST(DeliveryPolicy, ATemporaryFailureIsTheLastFailureAndItsNextTryTheNextDeparture) {
  Home home;
  ASSERT_EQ(home("init --address ada@example.com").status, 0);
  std::ofstream(home.root + "/Delivered") << "in the way\n";
  std::ofstream(home.scratch.path("m.eml")) << plainMessage;
  ASSERT_EQ(home("--now 2026-03-02T09:00:00Z import '" + home.scratch.path("m.eml") + "'").status,
            0);
  ASSERT_EQ(home("--now 2026-03-02T09:00:00Z run --for 90s").status, 0);
  Outcome status = home("--tz UTC --now 2026-03-02T09:01:30Z status");
  EXPECT_EQ(status.out.find("last failure: none"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("retrying, next try at Mar 2, 2026, 9:03"), std::string::npos)
      << status.out;
  auto json = nlohmann::json::parse(home("--tz UTC --now 2026-03-02T09:01:30Z status --json").out);
  EXPECT_EQ(json["next"]["leaves_at"], "2026-03-02T09:03:00+00:00");
  EXPECT_EQ(json["next"]["retrying"], true);
  EXPECT_EQ(failedTryMinutes(home.root), (std::vector<int>{0, 1}));
}

}  // namespace
