// deferro-mail as a person runs it: the built program, a temporary mail home, the real bundle.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the program with `arguments` (already quoted for the shell) and standard input closed.
Outcome deferroMail(const TemporaryFolder& scratch, const std::string& arguments) {
  std::string out = scratch.path("out.txt"), err = scratch.path("err.txt");
  std::string command = std::string("'") + DEFERRO_MAIL_PROGRAM + "' " + arguments +
                        " </dev/null >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

std::size_t countLines(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) n += l == line;
  return n;
}

class CommandLine : public testing::Test {
 protected:
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::string homeOption = "--home '" + home + "' ";
};

}  // namespace

TEST_F(CommandLine, InitThenRunLoadsTheBundleAndTheQueuePassesOnTheVirtualClock) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  struct stat info {};
  ASSERT_EQ(::stat(home.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(home + "/Library/Mail/Bundles/Deferro.mailbundle/Contents/MacOS"));

  Outcome run = deferroMail(scratch, homeOption + "--now 2026-03-02T09:00:00+01:00 run --for 25s");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string log = slurp(home + "/Library/Logs/Mail.log");
  EXPECT_EQ(countLines(log, "Loaded Bundle Deferro"), 1u);
  EXPECT_EQ(countLines(log, "Delivery queue: pass 1 over the Outbox"), 1u);
  EXPECT_EQ(countLines(log, "Delivery queue: pass 2 over the Outbox"), 0u);
  EXPECT_EQ(run.err, "");  // the log goes to standard error only with --verbose

  // --until counts from the virtual clock's start: the 20 s and 40 s passes, not the 60 s one.
  Outcome until = deferroMail(scratch, homeOption +
                                           "--now 2026-03-02T09:00:00+01:00 run --until "
                                           "2026-03-02T08:00:45Z");
  EXPECT_EQ(until.status, 0) << until.err;
  log = slurp(home + "/Library/Logs/Mail.log");
  EXPECT_EQ(countLines(log, "Delivery queue: pass 2 over the Outbox"), 1u);
  EXPECT_EQ(countLines(log, "Delivery queue: pass 3 over the Outbox"), 0u);
}

TEST_F(CommandLine, InspectMenuShowsTheItemSecondInTheMessageMenu) {
  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  Outcome run = deferroMail(scratch, homeOption + "--now 2026-03-02T09:00:00Z inspect menu --json");
  ASSERT_EQ(run.status, 0) << run.err;
  auto menuBar = nlohmann::json::parse(run.out);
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
  const struct {
    const char* languages;
    const char* title;
  } rows[] = {{"en", "Deferro"},
              {"de,en", "Deferro – später senden"},
              {"fr", "Deferro – envoyer plus tard"},
              {"ja,en", "Deferro"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.languages);
    Outcome run =
        deferroMail(scratch, homeOption + "--lang " + row.languages + " inspect menu --json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["menus"][5]["items"][1]["title"], row.title);
  }
}

// Bad input is refused with exit 2 and one line, before anything is written.
TEST_F(CommandLine, BadInputIsAUsageErrorThatWritesNothing) {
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
      {"unreadable duration", "run --for soon"},
      {"unreadable --until", "run --until later"},
      {"both --for and --until", "run --for 1s --until 2026-03-02T08:00:45Z"},
      {"neither --for nor --until", "run"},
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
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("deferro-mail: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(home));
  }
}

TEST_F(CommandLine, InitWithAnAddressGivesTheHomeItsAccountAndMailboxes) {
  Outcome init = deferroMail(scratch, homeOption + "init --address ann.smith+news@example.org");
  ASSERT_EQ(init.status, 0) << init.err;
  std::string defaults = slurp(home + "/Library/Preferences/com.apple.mail.plist");
  EXPECT_NE(defaults.find("<key>MailAccounts</key>"), std::string::npos) << defaults;
  EXPECT_EQ(countLines(defaults, "\t\t\t\t<string>ann.smith+news@example.org</string>"), 1u)
      << defaults;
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

TEST_F(CommandLine, AHomeThatOthersCanWriteToOrThatIsMissingIsRefused) {
  Outcome missing = deferroMail(scratch, homeOption + "run --for 1s");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("deferro-mail init"), std::string::npos);

  ASSERT_EQ(deferroMail(scratch, homeOption + "init").status, 0);
  fs::permissions(home, fs::perms::others_write, fs::perm_options::add);
  Outcome shared = deferroMail(scratch, homeOption + "run --for 1s");
  EXPECT_EQ(shared.status, 1);
  EXPECT_NE(shared.err.find("can be written by other users"), std::string::npos) << shared.err;
}

TEST_F(CommandLine, HelpDescribesTheCommands) {
  Outcome help = deferroMail(scratch, "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"init", "run", "inspect", "demo", "--host-version", "--now"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}
