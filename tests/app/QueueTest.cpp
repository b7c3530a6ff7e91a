// Managing what waits in the Outbox through deferro-mail: cancel and reschedule, IDs that stay
// the same through every change and that any unique prefix names, and mail that is overdue.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DeferroMail.h"

namespace {

namespace fs = std::filesystem;

// Drives deferro-mail on a temporary home and checks exit statuses, printed text, JSON listings
// and the maildir files themselves. In the Queue tests, messages are imported through the program,
// changed by commands and read back with list --json. Time is an argument of each call, so a test
// moves between instants without waiting, and a call that gives none is back at 08:00. The
// HomeConventions tests at the end use no fixture: they check what a repeated init changes and
// which folder becomes the home when none is named.
class Queue : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com").status,
              0);
  }
  // The options come before the command, and the trailing space lets callers append it directly.
  std::string at(const std::string& now) const {
    return "--home '" + home + "' --now " + now + " ";
  }
  // The default instant lies an hour before the earliest slot that queue() can give, so imported
  // messages still wait.
  Outcome mail(const std::string& arguments, const std::string& now = "2026-03-02T08:00:00Z") {
    return deferroMail(scratch, at(now) + arguments);
  }
  nlohmann::json list(const std::string& arguments,
                      const std::string& now = "2026-03-02T08:00:00Z") {
    // A failed command is only noted here, because ASSERT cannot be used in a function that
    // returns a value; output that is not JSON then makes parse throw, which also fails the test.
    Outcome listed = mail("list " + arguments + " --json", now);
    EXPECT_EQ(listed.status, 0) << listed.err;
    return nlohmann::json::parse(listed.out);
  }
  // Imports a message scheduled for 09:MM, answering its ID.
  std::string queue(const std::string& subject, int minute) {
    // The minute is padded to two digits: 5 gives 09:05:00, 30 gives 09:30:00. It must stay within
    // 0 to 59.
    std::string schedule = "Mon, 2 Mar 2026 09:" + std::string(minute < 10 ? "0" : "") +
                           std::to_string(minute) + ":00 +0000";
    std::string file = scratch.path(subject + ".eml");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before import reads it. The subject is also the file name, so two messages in one test need
    // different subjects.
    std::ofstream(file) << "From: ada@example.com\nTo: bob@example.org\nSubject: " << subject
                        << "\nDate: " << schedule << "\nDeferroDate: " << schedule << "\n\nHi.\n";
    Outcome imported = mail("import '" + file + "'");
    EXPECT_EQ(imported.status, 0) << imported.err;
    // The ID starts after nine characters of lead text and ends before the next space.
    return imported.out.substr(9, imported.out.find(' ', 9) - 9);
  }
  std::string folder(const std::string& mailbox) const {
    return home + "/Library/Mail/Local/" + mailbox + ".maildir/cur";
  }
  // Keeps the order of the rows, so comparing the result with a vector checks order as well as
  // content.
  std::vector<std::string> ids(const nlohmann::json& rows) {
    std::vector<std::string> found;
    for (const auto& row : rows) found.push_back(row["id"]);
    return found;
  }

  // Must be declared before home, whose initializer uses it: members are initialized in order of
  // declaration.
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
};

TEST_F(Queue, CancelTakesAQueuedMessageIntoDraftsUnchangedAndRefusesWhatDoesNotWait) {
  std::string id = queue("Minutes", 5);
  std::string sent = queue("Early", 1);
  // Read before anything happens to the message, for comparison with the draft later. The name is
  // the ID plus ":2," with no flags, and the draft is looked up under the same name.
  std::string bytes = slurp(folder("Outbox") + "/" + id + ":2,");
  // The run covers 09:00:30 to 09:02:30, so Early (09:01) leaves and Minutes (09:05) stays. This
  // gives one message in sent and one still waiting.
  ASSERT_EQ(mail("run --for 2m", "2026-03-02T09:00:30Z").status, 0);
  ASSERT_EQ(ids(list("sent")), std::vector<std::string>{sent});

  Outcome cancelled = mail("cancel " + id);
  ASSERT_EQ(cancelled.status, 0) << cancelled.err;
  EXPECT_NE(cancelled.out.find("cancelled: " + id), std::string::npos) << cancelled.out;
  EXPECT_TRUE(list("outbox").empty());
  EXPECT_EQ(ids(list("drafts")), std::vector<std::string>{id});
  EXPECT_EQ(slurp(folder("Drafts") + "/" + id + ":2,"), bytes);
  // Its time comes and goes: a draft does not leave.
  ASSERT_EQ(mail("run --for 10m", "2026-03-02T09:01:00Z").status, 0);
  // That run lasted until 09:11, past the 09:05 of Minutes, and still only Early is in sent.
  EXPECT_EQ(ids(list("sent")), std::vector<std::string>{sent});

  struct Refused {
    std::string id;
    std::string says;
  } refusals[] = {
      {id, "not waiting in the Outbox (it is in drafts)"},
      {sent, "not waiting in the Outbox (it is in sent)"},
      {"nosuch", "no message has the ID nosuch"},
  };
  // The first ID was cancelled above, the second has been delivered and the third never existed;
  // each must be refused with its own reason.
  for (const Refused& refused : refusals) {
    Outcome again = mail("cancel " + refused.id);
    EXPECT_EQ(again.status, 1) << refused.id;
    EXPECT_NE(again.err.find(refused.says), std::string::npos) << again.err;
    // Exactly one newline: the refusal is a single line.
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;
  }
}

// The order of steps is the test: take the lock, start cancel in a thread, wait until the kernel
// shows it blocked, move the file to Sent, then unlock. Cancel must notice that the message left
// while it waited, rather than act on what it saw before.
TEST_F(Queue, AMessageDeliveredWhileCancelWaitsForThePassIsNotCancelled) {
  std::string id = queue("Minutes", 5);
  // This process stands for a host's pass: it holds the delivery range of the home's lock while
  // the message leaves.
  int lockFile = ::open((home + "/Library/Mail/Delivery.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lockFile, 0);
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  // Locks the single byte at offset 1. A length of 0 would reach to the end of the file instead.
  range.l_start = 1;
  range.l_len = 1;
  // These locks belong to the process, so the command, a process of its own, blocks on it. Closing
  // a descriptor of this file here would drop the lock, which is why close comes last.
  ASSERT_EQ(::fcntl(lockFile, F_SETLKW, &range), 0);
  std::string out = scratch.path("cancel.out"), err = scratch.path("cancel.err");
  int status = -1;
  // std::system returns only when the command ends, and the command cannot end while this test
  // holds the lock, so it needs its own thread. Status is read only after join.
  std::thread cancelling([&] {
    status = std::system(("'" DEFERRO_MAIL_PROGRAM "' " + at("2026-03-02T09:05:00Z") + "cancel " +
                          id + " </dev/null >'" + out + "' 2>'" + err + "'")
                             .c_str());
  });
  // Until the command waits for the range: the kernel lists a blocked request with "->" and the
  // file's inode.
  struct stat file {};
  ASSERT_EQ(::fstat(lockFile, &file), 0);
  // The colon before and the space after make the whole number match: inode 12 is not found in 112
  // or 123.
  std::string inode = ":" + std::to_string(file.st_ino) + " ";
  // The lock held by this test is listed with the same inode but without the arrow, so both must
  // be on one line.
  for (bool waiting = false; !waiting; std::this_thread::yield()) {
    std::istringstream locks(slurp("/proc/locks"));
    for (std::string line; std::getline(locks, line);)
      waiting = waiting ||
                (line.find("->") != std::string::npos && line.find(inode) != std::string::npos);
  }
  // Done while the lock is still held; after the unlock, cancel could find the message still in
  // the Outbox.
  fs::rename(folder("Outbox") + "/" + id + ":2,", folder("Sent") + "/" + id + ":2,");
  range.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(lockFile, F_SETLK, &range), 0);
  cancelling.join();
  ::close(lockFile);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(slurp(err).find("was being delivered and has left"), std::string::npos) << slurp(err);
  EXPECT_TRUE(list("drafts").empty());
  EXPECT_EQ(ids(list("sent")), std::vector<std::string>{id});
}

// Every change names the message by its shortest unique prefix, and each starts from the state the
// previous one left.
TEST_F(Queue, AMessageKeepsItsIdThroughEveryChangeAndAnyUniquePrefixNamesIt) {
  std::string id = queue("Minutes", 5);
  std::string other = queue("Other", 30);
  // Answers the index of the first differing character: "ab12" and "ab34" give 2. If one is the
  // start of the other, it answers the shorter length.
  auto firstDifference = [](const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
  };
  std::size_t shared = firstDifference(id, other);
  // One character past the shared part is enough to tell the two apart: "ab1" in that example.
  std::string prefix = id.substr(0, shared + 1);

  // The date follows the chain: 08:00 plus 2h is 10:00, then 12:15 is set outright. Cancel and
  // reopen --draft keep 12:15, and tomorrow:07:00 counts from 2 March, giving 3 March.
  struct Change {
    std::string command;
    std::string mailbox;
    std::string deferroDate;
  } changes[] = {
      {"reschedule " + prefix + " in:2h", "outbox", "Mon, 2 Mar 2026 10:00:00 +0000"},
      {"reschedule " + prefix + " at:2026-03-02T12:15:00Z", "outbox",
       "Mon, 2 Mar 2026 12:15:00 +0000"},
      {"cancel " + prefix, "drafts", "Mon, 2 Mar 2026 12:15:00 +0000"},
      {"reopen " + prefix + " --draft", "drafts", "Mon, 2 Mar 2026 12:15:00 +0000"},
      {"reopen " + prefix + " --later tomorrow:07:00", "outbox", "Tue, 3 Mar 2026 07:00:00 +0000"},
  };
  for (const Change& change : changes) {
    Outcome changed = mail(change.command);
    ASSERT_EQ(changed.status, 0) << change.command << ": " << changed.err;
    auto rows = list(change.mailbox);
    // Searched by ID, not position, since Other shares the Outbox with it.
    auto found = std::find_if(rows.begin(), rows.end(), [&](auto& row) { return row["id"] == id; });
    ASSERT_NE(found, rows.end()) << change.command << " lost the ID: " << rows.dump();
    // A date that is not a string counts as empty, so the comparison fails with a message instead
    // of get throwing.
    EXPECT_EQ(
        (*found)["deferro_date"].is_string() ? (*found)["deferro_date"].get<std::string>() : "",
        change.deferroDate)
        << change.command;
    // Still two messages in total: a change moves the message and leaves no second copy behind.
    EXPECT_EQ(list("outbox").size() + list("drafts").size(), 2u) << change.command;
  }

  // A mail reader that marks it seen renames its file; the name before the flags is the ID.
  fs::rename(folder("Outbox") + "/" + id + ":2,", folder("Outbox") + "/" + id + ":2,S");
  // Minutes is expected first although it now leaves on 3 March and Other on 2 March, so this is
  // not the order of departure.
  EXPECT_EQ(ids(list("outbox")), (std::vector<std::string>{id, other}));
  Outcome shown = mail("show " + prefix + " --json");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(nlohmann::json::parse(shown.out)["id"], id);

  // A prefix that both share is refused naming both; every command that takes an ID says so.
  for (const std::string command : {"show", "cancel", "reopen", "reschedule"}) {
    // reopen and reschedule get the further argument they take, so the refusal comes from the ID
    // and not from an incomplete command.
    std::string rest = command == "reopen" ? " --draft" : command == "reschedule" ? " in:1h" : "";
    Outcome ambiguous = mail(command + " " + id.substr(0, shared) + rest);
    EXPECT_EQ(ambiguous.status, 1) << command;
    EXPECT_NE(ambiguous.err.find("is ambiguous"), std::string::npos) << ambiguous.err;
    EXPECT_NE(ambiguous.err.find(id), std::string::npos) << ambiguous.err;
    EXPECT_NE(ambiguous.err.find(other), std::string::npos) << ambiguous.err;
    // A prefix is matched from the start of an ID, so a leading x makes a known ID unknown.
    Outcome unknown = mail(command + " x" + id + rest);
    EXPECT_EQ(unknown.status, 1) << command;
    EXPECT_NE(unknown.err.find("no message has the ID x"), std::string::npos) << unknown.err;
  }
}

TEST_F(Queue, MailWhoseTimePassedWhileNoHostRanIsOverdueInListAndStatus) {
  std::string early = queue("Early", 0);
  std::string late = queue("Late", 30);
  // An empty statusLine means that status must not mention overdue mail. At exactly 09:00:00 Early
  // is due but not yet overdue; at 09:10 it is 600 seconds late.
  struct Case {
    std::string now;
    std::vector<std::string> overdue;
    double earlySeconds;  // how overdue Early is, when it is
    std::string statusLine;
  } cases[] = {
      {"2026-03-02T08:59:59Z", {}, 0, ""},
      {"2026-03-02T09:00:00Z", {}, 0, ""},
      {"2026-03-02T09:10:00Z",
       {early},
       600,
       "overdue: 1 overdue since Mar 2, 2026, 9:00\u202fAM UTC: it leaves at the next pass"},
      {"2026-03-02T10:00:00Z",
       {early, late},
       3600,
       "overdue: 2 overdue since Mar 2, 2026, 9:00\u202fAM UTC: they leave at the next pass"},
  };
  for (const Case& c : cases) {
    auto rows = list("", c.now);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ids(list("--overdue", c.now)), c.overdue) << c.now;
    // Row 0 is Early, the first to fall overdue, so it is overdue exactly when the expected list
    // is not empty.
    EXPECT_EQ(rows[0]["overdue"], !c.overdue.empty()) << c.now;
    EXPECT_EQ(rows[0]["overdue_seconds"],
              c.overdue.empty() ? nlohmann::json(nullptr) : nlohmann::json(c.earlySeconds));

    Outcome status = mail("status", c.now);
    ASSERT_EQ(status.status, 0) << status.err;
    if (c.statusLine.empty())
      EXPECT_EQ(status.out.find("overdue"), std::string::npos) << status.out;
    else
      EXPECT_NE(status.out.find(c.statusLine), std::string::npos) << status.out;
    auto json = nlohmann::json::parse(mail("status --json", c.now).out);
    EXPECT_EQ(json["overdue"]["count"], c.overdue.size()) << c.now;
  }

  // run names what is overdue before its first pass sends it.
  Outcome ran = mail("run --for 1m", "2026-03-02T10:00:00Z");
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::size_t told = ran.out.find("overdue: 2 overdue since");
  ASSERT_NE(told, std::string::npos) << ran.out;
  for (const std::string& id : {early, late}) {
    // Two spaces before the ID and a quote after it match the entry in the overdue list, not the
    // "delivered: " line, which has one space.
    std::size_t named = ran.out.find("  " + id + " \"");
    EXPECT_LT(told, named) << ran.out;
    // A missing entry makes named npos, the largest value, so it fails here even though it passes
    // the check above.
    EXPECT_LT(named, ran.out.find("delivered: " + id)) << ran.out;
  }
  EXPECT_NE(ran.out.find("\"Early\", due Mar 2, 2026, 9:00\u202fAM UTC, 1 h late"),
            std::string::npos)
      << ran.out;
  EXPECT_TRUE(list("--overdue", "2026-03-02T10:01:00Z").empty());
}

TEST_F(Queue, ListFiltersByScheduleFailureAndTime) {
  std::string early = queue("Early", 0);
  std::string late = queue("Late", 30);
  std::string file = scratch.path("plain.eml");
  // Has no DeferroDate, so --scheduled must leave it out, and the time filters have only its Date
  // to go by.
  std::ofstream(file) << "From: ada@example.com\nTo: bob@example.org\nSubject: Plain\n"
                         "Date: Mon, 2 Mar 2026 07:00:00 +0000\n\nHi.\n";
  ASSERT_EQ(mail("import --mailbox drafts '" + file + "'").status, 0);
  std::string plain = list("drafts")[0]["id"];
  // Both bounds are inclusive: 09:00 to 09:30 finds the messages at exactly those times, and
  // --until 07:00 finds Plain, dated 07:00. An offset of +00:00 is accepted like Z.
  struct Case {
    std::string arguments;
    std::vector<std::string> ids;
  } cases[] = {
      {"--scheduled", {early, late}},
      {"--failed", {}},
      {"--since 2026-03-02T09:15:00Z", {late}},
      {"--until 2026-03-02T09:15:00+00:00", {early}},
      {"--since 2026-03-02T09:00:00Z --until 2026-03-02T09:30:00Z", {early, late}},
      {"drafts --until 2026-03-02T07:00:00Z", {plain}},
      {"drafts --scheduled", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(list(c.arguments)), c.ids) << c.arguments;
  Outcome refused = mail("list --since tomorrow");
  // Status 2 marks a malformed argument, unlike the 1 for an ID that cannot be acted on.
  EXPECT_EQ(refused.status, 2);
}

// The steps build on each other, so each expected "old → new" line shows the value an earlier step
// left.
TEST(HomeConventions, InitOnAHomeThatExistsChangesOnlyWhatItIsAskedAndTellsEachChange) {
  TemporaryFolder scratch;
  std::string home = "--home '" + scratch.path("home") + "' ";
  ASSERT_EQ(deferroMail(scratch, home + "init --address ada@example.com").status, 0);
  struct Step {
    std::string options;
    std::vector<std::string> lines;  // after the first
  } steps[] = {
      {"", {}},
      {"--address ada@example.com", {}},
      {"--smtp smtp://mail.example.org:587 --smtp-tls required",
       {"  smtp: (none) → smtp://mail.example.org:587", "  smtp tls: (none) → required"}},
      // The address alone leaves the server as it was.
      {"--address bob@example.com", {"  address: ada@example.com → bob@example.com"}},
      {"--smtp smtp://other.example.org",
       {"  smtp: smtp://mail.example.org:587 → smtp://other.example.org"}},
  };
  for (const Step& step : steps) {
    Outcome again = deferroMail(scratch, home + "init " + step.options);
    ASSERT_EQ(again.status, 0) << step.options << ": " << again.err;
    std::istringstream lines(again.out);
    std::string first;
    // The first line is the summary, checked for its wording below; the remaining lines must match
    // the expected changes exactly, in order.
    std::getline(lines, first);
    std::vector<std::string> rest;
    for (std::string line; std::getline(lines, line);) rest.push_back(line);
    EXPECT_EQ(rest, step.lines) << step.options;
    EXPECT_NE(first.find(step.lines.empty() ? "nothing changed" : "updated"), std::string::npos)
        << first;
  }
  std::string prefs = slurp(scratch.path("home/Library/Preferences/com.apple.mail.plist"));
  EXPECT_NE(prefs.find("smtp://other.example.org"), std::string::npos);
  EXPECT_NE(prefs.find("bob@example.com"), std::string::npos);
  // The TLS setting came with the first server and must survive the later change of server alone.
  EXPECT_NE(prefs.find("<string>required</string>"), std::string::npos) << prefs;
  // The account is checked as it would be once changed: a user without a secret is refused, and
  // nothing is written.
  Outcome refused = deferroMail(scratch, home + "init --smtp-user ada");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--smtp-user needs --smtp-secret-file"), std::string::npos)
      << refused.err;
  // The whole file is compared with the copy taken before the refused command.
  EXPECT_EQ(slurp(scratch.path("home/Library/Preferences/com.apple.mail.plist")), prefs);
}

TEST(HomeConventions, TheDefaultHomeFollowsTheBaseDirectoriesUnlessTheEarlierOneExists) {
  TemporaryFolder scratch;
  std::string user = scratch.path("user");
  // Each environment text ends in a space because it is pasted in front of the program's path. An
  // empty or relative XDG_DATA_HOME falls back to .local/share, an existing .deferro-mail wins
  // over XDG_DATA_HOME, and DEFERRO_HOME wins over both.
  struct Case {
    std::string environment;
    bool earlierExists;
    std::string home;
  } cases[] = {
      {"XDG_DATA_HOME= ", false, user + "/.local/share/deferro-mail"},
      {"XDG_DATA_HOME=" + scratch.path("data") + " ", false,
       scratch.path("data") + "/deferro-mail"},
      {"XDG_DATA_HOME=relative ", false, user + "/.local/share/deferro-mail"},
      {"XDG_DATA_HOME=" + scratch.path("data") + " ", true, user + "/.deferro-mail"},
      {"DEFERRO_HOME=" + scratch.path("chosen") + " ", true, scratch.path("chosen")},
  };
  for (const Case& c : cases) {
    // Starts each case with an empty user folder, so a .deferro-mail from one case cannot decide
    // the next.
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    if (c.earlierExists) std::filesystem::create_directory(user + "/.deferro-mail");
    // The inherited DEFERRO_HOME is dropped first; the case's own assignment comes after, so the
    // last case can set it again.
    std::string command = "env -u DEFERRO_HOME HOME='" + user + "' " + c.environment + "'" +
                          DEFERRO_MAIL_PROGRAM + "' status --json >'" + scratch.path("out") +
                          "' 2>&1";
    std::system(command.c_str());
    EXPECT_NE(slurp(scratch.path("out")).find(c.home), std::string::npos)
        << c.environment << c.earlierExists << ": " << slurp(scratch.path("out"));
  }
}

}  // namespace
