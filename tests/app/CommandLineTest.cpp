// deferro-mail as a person runs it: the built program, a temporary mail home, the real bundle.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program through deferroMail, each test in a scratch folder of its own, and checks
// the exit status, the two output streams, the log and the files left in the mail home. The home
// is only a path at first: init creates it, so a test that needs a working home runs init before
// anything else. Successive runs within one test share no state except that home on disk, which is
// how settings and log lines of one run reach the next.
class CommandLine : public testing::Test {
 protected:
  // Must stay first: members are initialized in the order of their declaration, and home asks
  // scratch for its path, as homeOption then uses home.
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  // The quotes keep a path with spaces in one argument, and the trailing space lets a test append
  // its command directly.
  std::string homeOption = "--home '" + home + "' ";
};

}  // namespace

TEST_F(CommandLine, InitThenRunLoadsTheBundleAndTheQueuePassesOnTheVirtualClock) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  struct stat info {};
  ASSERT_EQ(::stat(home.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions:
  // everything for the owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(home + "/Library/Mail/Bundles/Deferro.mailbundle/Contents/MacOS"));

  // 09:00 at +01:00 is 08:00 UTC, the instant from which the --until time further down is counted.
  // The run ends at 25 s, between the passes due at 20 s and 40 s.
  Outcome run = deferroMail(scratch, homeOption + "--now 2026-03-02T09:00:00+01:00 run --for 25s");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string log = loggedText(home);
  EXPECT_EQ(countLines(log, "Loaded Bundle Deferro"), 1u);
  // The pass at the start and the one at 20 s.
  EXPECT_EQ(countLines(log, "Delivery queue: pass 1 over the Outbox"), 1u);
  EXPECT_EQ(countLines(log, "Delivery queue: pass 2 over the Outbox"), 1u);
  // The upper bound: a third pass would mean that the clock ran on past the 25 s asked for.
  EXPECT_EQ(countLines(log, "Delivery queue: pass 3 over the Outbox"), 0u);
  // The update request finds no Mail Plugin Manager; both alerts of the start are echoed, and
  // without a terminal or options their alternate buttons end them. The log itself goes to
  // standard error only with --verbose.
  EXPECT_EQ(countLines(log,
                       "[VTDeferroPluginDelegate checkForUpdate] "
                       "Macro(MPTLaunchCommandForBundle): ERROR in MPTLaunchCommandForBundle() "
                       "Macro: MailPluginTool application wasn't found anywhere"),
            1u);
  EXPECT_EQ(countLines(log,
                       "[VTDeferroPluginDelegate checkForUpdate] "
                       "Macro(MPTPresentDialogForMissingPluginManager): Mail Plugin Manager or "
                       "the tool are not available during update."),
            1u);
  EXPECT_EQ(countLines(run.err, "deferro-mail: alert: More Plugins from Vantrell"), 1u) << run.err;
  EXPECT_EQ(countLines(run.err, "  answer: \"Not now\", box left empty"), 1u) << run.err;
  EXPECT_EQ(countLines(run.err, "  answer: \"Cancel\", box left empty"), 1u) << run.err;
  EXPECT_EQ(run.err.find("Loaded Bundle Deferro"), std::string::npos);

  // --until counts from the virtual clock's start: the passes at the start, 20 s and 40 s, not
  // the one at 60 s.
  Outcome until = deferroMail(scratch, homeOption +
                                           "--now 2026-03-02T09:00:00+01:00 run --until "
                                           "2026-03-02T08:00:45Z");
  EXPECT_EQ(until.status, 0) << until.err;
  log = loggedText(home);
  // The log keeps the lines of both runs. The first run stopped at pass 2, so this line can only
  // come from the second, which ends at 45 s. Pass numbers start again at 1 with each run; had
  // they gone on from the first, the second run would have logged passes 3, 4 and 5, and the next
  // check would fail.
  EXPECT_EQ(countLines(log, "Delivery queue: pass 3 over the Outbox"), 1u);
  EXPECT_EQ(countLines(log, "Delivery queue: pass 4 over the Outbox"), 0u);
}

TEST_F(CommandLine, InspectMenuShowsTheItemSecondInTheMessageMenu) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  Outcome run = deferroMail(scratch, homeOption + "--now 2026-03-02T09:00:00Z inspect menu --json");
  ASSERT_EQ(run.status, 0) << run.err;
  auto menuBar = nlohmann::json::parse(run.out);
  // Indexes count from zero: 5 is the sixth menu of the bar, and 1 below is the second item of
  // that menu.
  const auto& message = menuBar["menus"][5];
  EXPECT_EQ(message["title"], "Message");
  const auto& item = message["items"][1];
  EXPECT_EQ(item["title"], "Deferro");
  EXPECT_EQ(item["key_equivalent"], "d");
  EXPECT_EQ(item["modifier_mask"], 1703936);
  EXPECT_EQ(item["tag"], 441644);
}

TEST_F(CommandLine, TheMenuItemIsTitledInThePersonsLanguage) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  // Each row pairs a --lang value, a comma-separated list in order of preference, with the title
  // expected for it. The row "ja,en" expects the same title as "en" alone.
  const struct {
    const char* languages;
    const char* title;
  } rows[] = {{"en", "Deferro"},
              {"de,en", "Deferro – später senden"},
              {"fr", "Deferro – envoyer plus tard"},
              {"ja,en", "Deferro"}};
  // One home serves all rows, since the language is given anew on each command line.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.languages);
    Outcome run =
        deferroMail(scratch, homeOption + "--lang " + row.languages + " inspect menu --json");
    // Stops the test at the first failing row, because output of a failed run may not be JSON and
    // parsing it would throw.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["menus"][5]["items"][1]["title"], row.title);
  }
}

// Bad input is refused with exit 2 and one line, before anything is written.
TEST_F(CommandLine, BadInputIsAUsageErrorThatWritesNothing) {
  // The arguments follow the home option, so even a row that ends in init names a home that could
  // be created. Versions 4 and 14 lie just outside the accepted range of 5 to 13.
  const struct {
    const char* name;
    const char* arguments;
  } rows[] = {
      {"unknown command", "fly"},
      {"unknown option", "--colour red init"},
      {"host version below 5", "--host-version 4 init"},
      {"host version above 13", "--host-version 14 init"},
      {"unreadable --now", "--now yesterday init"},
      {"unknown zone", "--tz Nowhere/Special init"},
      {"--clock naming no clock file", "--clock /nonexistent/clock init"},
      {"both --now and --clock", "--now 2026-03-02T08:00:00Z --clock /nonexistent/clock init"},
      {"unreadable duration", "run --for soon"},
      {"unreadable --until", "run --until later"},
      {"both --for and --until", "run --for 1s --until 2026-03-02T08:00:45Z"},
      {"no limit on a virtual clock", "--now 2026-03-02T08:00:00Z run"},
      {"address without @", "init --address ann.example.org"},
      {"address with a space", "init --address 'ann smith@example.org'"},
      {"address with two @", "init --address ann@b@example.org"},
      {"address with an empty label", "init --address ann@example..org"},
      {"address naming a path", "init --address ann@../../etc"},
      {"no command", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Outcome run = deferroMail(scratch, homeOption + row.arguments);
    EXPECT_EQ(run.status, 2);
    // Exactly one line break means one message and no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(run.err.rfind("deferro-mail: ", 0), 0u) << run.err;
    // No row may create the home. They all share the path, so a row that did would make the later
    // rows fail here as well.
    EXPECT_FALSE(fs::exists(home));
  }
}

TEST_F(CommandLine, InitWithAnAddressGivesTheHomeItsAccountAndMailboxes) {
  // The dot and the plus sign are valid before the @ and must reach the account unchanged.
  Outcome init = deferroMail(scratch, homeOption + "init --address ann.smith+news@example.org");
  ASSERT_EQ(init.status, 0) << init.err;
  std::string defaults = slurp(home + "/Library/Preferences/com.apple.mail.plist");
  EXPECT_NE(defaults.find("<key>MailAccounts</key>"), std::string::npos) << defaults;
  // The four tabs pin how deeply the address is nested in the property list, not just that it
  // occurs.
  EXPECT_EQ(countLines(defaults, "\t\t\t\t<string>ann.smith+news@example.org</string>"), 1u)
      << defaults;
  struct stat local {};
  ASSERT_EQ(::stat((home + "/Library/Mail/Local").c_str(), &local), 0);
  EXPECT_EQ(local.st_mode & 0777, 0700u);
  // Four mailboxes with the three folders of the maildir layout make twelve folders, each checked
  // for existence and for being closed to other users.
  for (const char* mailbox : {"INBOX", "Outbox", "Drafts", "Sent"}) {
    for (const char* part : {"cur", "new", "tmp"}) {
      std::string folder = home + "/Library/Mail/Local/" + mailbox + ".maildir/" + part;
      struct stat info {};
      ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
      EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
  }
  // The host starts on it as on any home.
  EXPECT_EQ(deferroMail(scratch, homeOption + "--now 2026-03-02T09:00:00Z run --for 1s").status, 0);
}

// --alert-answer default takes the offer and the download; --alert-suppress ticks both boxes,
// so that the next start asks nothing.
TEST_F(CommandLine, TheOptionsAnswerTheAlertsAndTheirSuppressionLasts) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  const std::string start = "--now 2026-03-02T09:00:00Z ";
  Outcome first = deferroMail(
      scratch, homeOption + start + "--alert-answer default --alert-suppress run --for 15s");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(countLines(first.err, "  answer: \"Yes\", box ticked"), 1u) << first.err;
  EXPECT_EQ(countLines(first.err, "  answer: \"Download\", box ticked"), 1u) << first.err;
  std::string log = loggedText(home);
  EXPECT_EQ(countLines(log, "NSWorkspace openURL: https://mpm.example.com/download"), 1u) << log;
  // Only the beginning of the address is compared, so whatever follows it may change without
  // breaking the test.
  EXPECT_NE(log.find("NSWorkspace openURL: https://plugins.example.com/"), std::string::npos);
  std::string defaults = slurp(home + "/Library/Preferences/com.apple.mail.plist");
  // The key and its value are matched as one piece, line break and tab included, so a true
  // belonging to some other key cannot satisfy the check.
  for (const char* key : {"VantrellDontAskForPlugins", "MPTSuppressMissingMPMAlert"})
    EXPECT_NE(defaults.find(std::string("<key>") + key + "</key>\n\t<true/>"), std::string::npos)
        << key << "\n"
        << defaults;

  Outcome second = deferroMail(scratch, homeOption + start + "run --for 15s");
  ASSERT_EQ(second.status, 0) << second.err;
  // This run has no alert options, so an alert would be echoed with its alternate button. Empty
  // output therefore shows that neither was presented.
  EXPECT_EQ(second.err, "");
  log = loggedText(home);
  // One line from each start: the ticked box silences the alert, while the search for the tool
  // still takes place and is logged.
  EXPECT_EQ(countLines(log,
                       "[VTDeferroPluginDelegate checkForUpdate] "
                       "Macro(MPTLaunchCommandForBundle): ERROR in MPTLaunchCommandForBundle() "
                       "Macro: MailPluginTool application wasn't found anywhere"),
            2u);
}

// With the manager's tool installed in the home's Applications folder, the start hands it an
// update request for the installed bundle.
TEST_F(CommandLine, WithTheToolInstalledTheStartLeavesAnUpdateRequest) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  fs::create_directories(home + "/Applications/MailPluginTool.app/Contents");
  // The stream is a temporary, closed at the end of this statement, so the whole property list is
  // on disk before the program starts. The application consists of this file alone, with nothing
  // to execute.
  std::ofstream(home + "/Applications/MailPluginTool.app/Contents/Info.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>CFBundleIdentifier</key><string>com.example.mpm.MailPluginTool</string>"
         "</dict></plist>\n";
  Outcome run = deferroMail(scratch, homeOption + "--now 2026-03-02T09:00:00Z run --for 15s");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<fs::path> requests;
  for (const auto& entry : fs::directory_iterator(home + "/Library/Mail/MPT"))
    requests.push_back(entry.path());
  // Has to stop the test when it fails, since the lines below use the first element.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].extension(), ".mtperform");
  std::string request = slurp(requests[0].string());
  EXPECT_NE(request.find("<string>-update</string>"), std::string::npos) << request;
  EXPECT_NE(request.find("<string>" + home + "/Library/Mail/Bundles/Deferro.mailbundle</string>"),
            std::string::npos)
      << request;
  // "Cancel" is the alternate button of the alert about the missing manager, so its absence shows
  // that the alert did not come up.
  EXPECT_EQ(countLines(run.err, "  answer: \"Cancel\", box left empty"), 0u) << run.err;
}

// At a terminal the person answers: here the offer with "Yes" and a ticked box, the update
// alert with its second button and the box left empty, typed ahead as a person may.
TEST_F(CommandLine, AtATerminalThePersonAnswersTheAlerts) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  int terminal = -1;
  // The child gets the new terminal as its standard input, output and error, and the parent keeps
  // the other end in terminal.
  pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  // If the program cannot be started, the child must leave through _exit: returning would run the
  // rest of the test a second time and remove the parent's scratch folder.
  if (pid == 0) {
    ::execl(DEFERRO_MAIL_PROGRAM, DEFERRO_MAIL_PROGRAM, "--home", home.c_str(), "--now",
            "2026-03-02T09:00:00Z", "run", "--for", "15s", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Two lines for each alert: "1" picks Yes and "y" ticks its box, then "2" picks Cancel and "n"
  // leaves that box empty. The terminal holds them until the program reads.
  const std::string typed = "1\ny\n2\nn\n";
  ASSERT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::string shown;
  char buffer[4096];
  // Ends when read fails or returns nothing, which happens once the program has closed the
  // terminal. Waiting for the child before this loop could hang, as a program with much to write
  // blocks while nobody reads.
  for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, n);
  ::close(terminal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit status has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
  // The terminal turns each line break into a carriage return and a line feed.
  std::erase(shown, '\r');
  EXPECT_NE(shown.find("  [1] Yes\n  [2] Not now\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  answer: \"Yes\", box ticked"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  answer: \"Cancel\", box left empty"), std::string::npos) << shown;
  std::string defaults = slurp(home + "/Library/Preferences/com.apple.mail.plist");
  EXPECT_NE(defaults.find("<key>VantrellDontAskForPlugins</key>\n\t<true/>"), std::string::npos)
      << defaults;
  // A box left empty stores no key at all, rather than a false value.
  EXPECT_EQ(defaults.find("MPTSuppressMissingMPMAlert"), std::string::npos) << defaults;
}

TEST_F(CommandLine, AHomeThatOthersCanWriteToOrThatIsMissingIsRefused) {
  // Without init the home does not exist. That is exit status 1, not the 2 of a usage error, and
  // the message names the command that creates a home.
  Outcome missing = deferroMail(scratch, homeOption + "run --for 1s");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("deferro-mail init"), std::string::npos);

  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  // Adds the one bit to what init set, turning 0700 into 0702.
  fs::permissions(home, fs::perms::others_write, fs::perm_options::add);
  Outcome shared = deferroMail(scratch, homeOption + "run --for 1s");
  EXPECT_EQ(shared.status, 1);
  EXPECT_NE(shared.err.find("can be written by other users"), std::string::npos) << shared.err;
}

TEST_F(CommandLine, HelpDescribesTheCommands) {
  Outcome help = deferroMail(scratch, "--help");
  EXPECT_EQ(help.status, 0);
  // Looks for the words alone, so the help text can be reworded freely as long as it still
  // mentions them.
  for (const char* word : {"init", "run", "inspect", "demo", "--host-version", "--now"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}
