// What `cmake --install` leaves for a Linux user's system: the program that knows its version and
// its bundle, a manual page that renders cleanly, completion that bash can use, and the systemd
// user unit with the path the program was installed to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/DeferroMail.h"

namespace fs = std::filesystem;

namespace {

class InstalledTree : public testing::Test {
 protected:
  void SetUp() override {
    // The program is built at BUILD/app/deferro-mail.
    fs::path build = fs::path(DEFERRO_MAIL_PROGRAM).parent_path().parent_path();
    std::string command = "cmake --install '" + build.string() + "' --prefix '" + prefix + "' >'" +
                          scratch.path("install.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(scratch.path("install.txt"));
  }

  // Standard output of a shell command, with its standard error after a marker line.
  std::string shell(const std::string& command) {
    std::string out = scratch.path("shell.out"), err = scratch.path("shell.err");
    std::string line = command + " >'" + out + "' 2>'" + err + "'";
    std::system(line.c_str());
    std::string errors = slurp(err);
    return slurp(out) + (errors.empty() ? "" : "--- standard error\n" + errors);
  }

  // What bash offers for the words typed so far; the last word is the one being completed.
  std::string completion(const std::string& words) {
    std::ofstream(scratch.path("complete.sh"))
        << "source '" << prefix << "/share/bash-completion/completions/deferro-mail'\n"
        << "COMP_WORDS=(" << words << ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        << "_deferro_mail\nprintf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
    return shell("bash '" + scratch.path("complete.sh") + "'");
  }

  TemporaryFolder scratch;
  std::string prefix = scratch.path("prefix");
};

TEST_F(InstalledTree, ProgramManualCompletionAndUnit) {
  Outcome version = deferroMail(scratch, "--version");
  EXPECT_EQ(version.status, 0);
  std::string installed = shell("'" + prefix + "/bin/deferro-mail' --version");
  EXPECT_EQ(installed, "deferro-mail 0.1.0\nDeferro.mailbundle 0.1.0 (1) at " + prefix +
                           "/share/deferro/Deferro.mailbundle\n");

  std::string manual = prefix + "/share/man/man1/deferro-mail.1";
  ASSERT_TRUE(fs::exists(manual));
  std::string rendered = shell("MANWIDTH=80 man --warnings -E UTF-8 -l '" + manual + "'");
  EXPECT_EQ(rendered.find("--- standard error"), std::string::npos) << rendered;
  for (const char* section :
       {"SYNOPSIS", "COMMANDS", "WHEN", "EXIT STATUS", "ENVIRONMENT", "FILES"})
    EXPECT_NE(rendered.find(std::string("\n") + section + "\n"), std::string::npos) << section;

  std::string unit = slurp(prefix + "/lib/systemd/user/deferro-mail.service");
  EXPECT_NE(unit.find("\nExecStart=" + prefix + "/bin/deferro-mail run\n"), std::string::npos)
      << unit;
  EXPECT_TRUE(fs::exists(prefix + "/share/zsh/site-functions/_deferro-mail"));

  // Commands, options, mailboxes and the IDs of the messages of the home named on the line.
  std::string home = scratch.path("home");
  ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ann@example.org").status, 0);
  std::ofstream(scratch.path("m.eml")) << "From: ann@example.org\r\nTo: bob@example.org\r\n"
                                          "Subject: Hi\r\n\r\nHello.\r\n";
  Outcome imported = deferroMail(
      scratch, "--home '" + home + "' import --mailbox drafts '" + scratch.path("m.eml") + "'");
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_TRUE(imported.out.starts_with("imported ")) << imported.out;
  std::string id = imported.out.substr(9, imported.out.find(' ', 9) - 9);
  struct Case {
    std::string words;
    std::string offered;
  };
  const Case cases[] = {
      {"deferro-mail st", "status\n"},
      {"deferro-mail --home /tmp/x sh", "show\n"},
      {"deferro-mail --ver", "--verbose\n"},
      {"deferro-mail list o", "outbox\n"},
      {"deferro-mail list d", "delivered\ndrafts\n"},
      {"deferro-mail run --f", "--for\n"},
      {"deferro-mail compose --later t", "today:\ntomorrow:\n"},
      {"deferro-mail --home '" + home + "' show ''", id + "\n"},
      {"deferro-mail --home '" + home + "' reopen " + id.substr(0, 4), id + "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(completion(c.words), c.offered) << c.words;
}

}  // namespace
