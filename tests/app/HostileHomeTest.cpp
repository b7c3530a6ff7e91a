// A mail home that someone else has been at: folders other users can write to, a bundle planted
// for the host to load, links that lead out of the home, FIFOs where files should be, a home of
// another user. Each is refused with one line that names the path, and nothing outside the home
// is read, run or written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "tests/app/DeferroMail.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t anotherUser = 4321;
constexpr const char* start = "--now 2026-03-02T09:00:00Z ";

// The program with `environment` (NAME=value words) and a time limit: a program that hangs on a
// FIFO ends as status 124 instead of hanging the test.
Outcome runWith(const TemporaryFolder& scratch, const std::string& environment,
                const std::string& arguments) {
  std::string out = scratch.path("out.txt"), err = scratch.path("err.txt");
  std::string command = "timeout 60 env " + environment + " '" + DEFERRO_MAIL_PROGRAM + "' " +
                        arguments + " </dev/null >'" + out + "' 2>'" + err + "'";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

// Every file, folder and link under `root`, with what each file holds or each link points to.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> found;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(root, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    const fs::path& path = it->path();
    if (it->is_symlink(ignored))
      found[path] = "link to " + fs::read_symlink(path, ignored).string();
    else if (it->is_regular_file(ignored))
      found[path] = slurp(path);
    else
      found[path] = "folder";
  }
  return found;
}

std::size_t filesIn(const std::string& folder) {
  std::error_code ignored;
  std::size_t n = 0;
  for (auto it = fs::directory_iterator(folder, ignored);
       !ignored && it != fs::directory_iterator(); it.increment(ignored))
    ++n;
  return n;
}

void chownTree(const std::string& root, uid_t user) {
  ASSERT_EQ(::lchown(root.c_str(), user, 0), 0);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    ASSERT_EQ(::lchown(entry.path().c_str(), user, 0), 0);
}

// A fresh home with a local account and one message queued in its Outbox, and beside it a folder
// outside the home, with mail and a file that are not the home's.
struct Home {
  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::string outside = scratch.path("outside");
  std::string mark = scratch.path("planted-bundle-ran");
  std::string outbox = home + "/Library/Mail/Local/Outbox.maildir";
  std::string bundles = home + "/Library/Mail/Bundles";

  Home() {
    Outcome init = deferroMail(scratch, "--home '" + home + "' init --address ann@example.org");
    EXPECT_EQ(init.status, 0) << init.err;
    fs::create_directories(outside + "/mail");
    std::ofstream(outside + "/mail/1772400000.M1P1Q1.elsewhere:2,")
        << "From: eve@example.net\r\nTo: bob@example.org\r\nSubject: Not yours\r\n"
           "Message-ID: <elsewhere@example.net>\r\n\r\nFrom outside.\r\n";
    std::ofstream(outside + "/log.txt") << "someone else's file\n";
    std::ofstream(outbox + "/cur/1772400000.M2P2Q2.test:2,")
        << "From: ann@example.org\r\nTo: bob@example.org\r\nSubject: Queued\r\n"
           "Message-ID: <queued@example.org>\r\n\r\nWaiting.\r\n";
  }

  // A bundle with the planted code as its executable, as a bundle the host would load.
  void plantBundle(const std::string& folder) {
    fs::create_directories(folder + "/Contents/MacOS");
    std::ofstream(folder + "/Contents/Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>CFBundleExecutable</key><string>Planted</string>"
           "<key>NSPrincipalClass</key><string>Planted</string></dict></plist>\n";
    fs::copy_file(DEFERRO_TEST_PLANTED_BUNDLE, folder + "/Contents/MacOS/Planted");
  }

  std::string delivered() const { return home + "/Delivered/new"; }
};

}  // namespace

TEST(HostileHome, EachPlaceOthersCouldChangeIsRefusedWithOneLineAndNothingOutsideIsTouched) {
  // The paths the expected lines name, the same in every fresh home but for its folder.
  Home names;
  const std::string home = names.home, outbox = names.outbox, bundles = names.bundles;
  const std::string run = std::string(start) + "run --for 1s";
  const struct {
    const char* name;
    std::function<void(Home&)> plant;
    std::string command;
    int status;
    std::string line;  // in the log, or on standard error for a refused start
    bool delivers;
  } cases[] = {
      {"a world-writable Bundles with a planted bundle",
       [](Home& t) {
         t.plantBundle(t.bundles + "/Planted.mailbundle");
         ::chmod(t.bundles.c_str(), 0777);
       },
       run, 0,
       "No bundle is loaded: refusing " + bundles +
           ": its mode 0777 lets other users "
           "write to it",
       true},
      {"a bundle planted by another user",
       [](Home& t) {
         t.plantBundle(t.bundles + "/Planted.mailbundle");
         chownTree(t.bundles + "/Planted.mailbundle", anotherUser);
       },
       run, 0,
       "Cannot load bundle " + bundles + "/Planted.mailbundle: refusing " + bundles +
           "/Planted.mailbundle: it is owned by UID 4321, not by UID " +
           std::to_string(::geteuid()) + " that runs the host",
       true},
      {"a bundle with a world-writable folder",
       [](Home& t) {
         t.plantBundle(t.bundles + "/Planted.mailbundle");
         ::chmod((t.bundles + "/Planted.mailbundle/Contents/MacOS").c_str(), 0777);
       },
       run, 0,
       "Cannot load bundle " + bundles + "/Planted.mailbundle: refusing " + bundles +
           "/Planted.mailbundle/Contents/MacOS: its mode 0777 lets other users write to it",
       true},
      {"a bundle linked from outside",
       [](Home& t) {
         t.plantBundle(t.outside + "/Planted.mailbundle");
         fs::create_directory_symlink(t.outside + "/Planted.mailbundle",
                                      t.bundles + "/Planted.mailbundle");
       },
       run, 0,
       "Cannot load bundle " + bundles + "/Planted.mailbundle: refusing " + bundles +
           "/Planted.mailbundle: it is a symbolic link, and the host follows none in its home",
       true},
      {"a world-writable Outbox", [](Home& t) { ::chmod(t.outbox.c_str(), 0777); }, run, 0,
       "Mail store: the mailbox Local/Outbox is left alone: refusing " + outbox +
           ": its mode 0777 lets other users write to it",
       false},
      {"an Outbox cur/ linked out of the home",
       [](Home& t) {
         fs::rename(t.outbox + "/cur", t.outside + "/was-cur");
         fs::create_directory_symlink(t.outside + "/mail", t.outbox + "/cur");
       },
       run, 0,
       "Mail store: the mailbox Local/Outbox is left alone: refusing " + outbox +
           "/cur: it is a symbolic link, and the host follows none in its home",
       false},
      {"Delivered linked out of the home",
       [](Home& t) {
         for (const char* part : {"", "/cur", "/new", "/tmp"})
           fs::create_directories(t.outside + "/drop" + part);
         fs::create_directory_symlink(t.outside + "/drop", t.home + "/Delivered");
       },
       run, 0,
       "Delivery queue: <queued@example.org> was not delivered: cannot deliver: refusing " + home +
           "/Delivered: it is a symbolic link, and the host follows none in its home (tried again "
           "in "
           "1 min)",
       false},
      {"a world-writable Delivered",
       [](Home& t) {
         for (const char* part : {"", "/cur", "/new", "/tmp"})
           fs::create_directories(t.home + "/Delivered" + part);
         ::chmod((t.home + "/Delivered").c_str(), 0777);
       },
       run, 0,
       "Delivery queue: <queued@example.org> was not delivered: cannot deliver: refusing " + home +
           "/Delivered: its mode 0777 lets other users write to it (tried again in 1 min)",
       false},
      {"the log linked out of the home",
       [](Home& t) {
         fs::remove(t.home + "/Library/Logs/Mail.log");
         fs::create_symlink(t.outside + "/log.txt", t.home + "/Library/Logs/Mail.log");
       },
       run, 0,
       "deferro-mail: refusing " + home +
           "/Library/Logs/Mail.log: it is a symbolic "
           "link, and the host's log is not written",
       true},
      {"Library linked out of the home",
       [](Home& t) {
         fs::rename(t.home + "/Library", t.outside + "/Library");
         fs::create_directory_symlink(t.outside + "/Library", t.home + "/Library");
       },
       run, 1,
       "deferro-mail: refusing " + home +
           "/Library: it is a symbolic link, and the host "
           "follows none in its home",
       false},
      {"Library/Mail of another user",
       [](Home& t) { ::chown((t.home + "/Library/Mail").c_str(), anotherUser, 0); }, run, 1,
       "deferro-mail: refusing " + home + "/Library/Mail: it is owned by UID 4321, not by UID " +
           std::to_string(::geteuid()) + " that runs the host",
       false},
      {"a home of another user", [](Home& t) { ::chown(t.home.c_str(), anotherUser, 0); }, run, 1,
       "deferro-mail: the mail home " + home + " is owned by UID 4321, not by UID " +
           std::to_string(::geteuid()) + " that runs deferro-mail",
       false},
      {"a FIFO as the delivery lock, for a command that asks who runs",
       [](Home& t) { ::mkfifo((t.home + "/Library/Mail/Delivery.lock").c_str(), 0600); }, "status",
       0, "", false},
      {"a FIFO as the delivery lock, for the host",
       [](Home& t) { ::mkfifo((t.home + "/Library/Mail/Delivery.lock").c_str(), 0600); }, run, 1,
       "deferro-mail: cannot open " + home +
           "/Library/Mail/Delivery.lock: it is not a "
           "regular file",
       false},
  };
  for (const auto& hostile : cases) {
    SCOPED_TRACE(hostile.name);
    Home& t = hostile.name == std::string(cases[0].name) ? names : *new Home;
    hostile.plant(t);
    auto before = snapshot(t.outside);

    Outcome ran = runWith(t.scratch, "DEFERRO_TEST_PLANTED_MARK='" + t.mark + "'",
                          "--home '" + t.home + "' " + hostile.command);

    // The lines name the paths of the first home; this one's differ only in its folder.
    auto here = [&](std::string line) {
      for (std::size_t at = line.find(home); at != std::string::npos;
           at = line.find(home, at + t.home.size()))
        line.replace(at, home.size(), t.home);
      return line;
    };
    EXPECT_EQ(ran.status, hostile.status) << ran.out << ran.err;
    if (!hostile.line.empty()) {
      std::string told = hostile.line.starts_with("deferro-mail: ") ? ran.err : loggedText(t.home);
      EXPECT_EQ(countLines(told, here(hostile.line)), 1u) << told;
    }
    EXPECT_FALSE(fs::exists(t.mark));
    EXPECT_EQ(snapshot(t.outside), before);
    EXPECT_EQ(filesIn(t.delivered()), hostile.delivers ? 1u : 0u);
    if (&t != &names) delete &t;
  }
}

// A file a writer left in tmp/ (it crashed before the rename) is removed once it is older than
// 36 hours, as maildir readers may; a younger one may still be being written.
TEST(HostileHome, FilesLeftInTmpForMoreThan36HoursAreRemovedAtStart) {
  Home t;
  const std::string &outbox = t.outbox, &home = t.home;
  TemporaryFolder& scratch = t.scratch;
  const double now = 1772442000;  // the start's --now
  const struct {
    const char* name;
    double age;
    bool kept;
  } files[] = {{"1772300000.M1P1Q1.old", 37 * 3600.0, false},
               {"1772400000.M1P1Q1.young", 35 * 3600.0, true}};
  for (const auto& file : files) {
    std::string path = outbox + "/tmp/" + file.name;
    std::ofstream(path) << "From: ann@example.org\r\n";
    timespec times[2] = {{static_cast<time_t>(now - file.age), 0},
                         {static_cast<time_t>(now - file.age), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  Outcome listed = deferroMail(scratch, "--home '" + home + "' " + start + "list");
  ASSERT_EQ(listed.status, 0) << listed.err;
  for (const auto& file : files)
    EXPECT_EQ(fs::exists(outbox + "/tmp/" + file.name), file.kept) << file.name;
}

// The accounts live in the preferences file. One that cannot be read is left as it is, and the
// host delivers nothing rather than taking the local drop for an account it cannot see.
TEST(HostileHome, APreferencesFileThatCannotBeReadIsKeptAndNothingIsDelivered) {
  Home t;
  Outcome init = deferroMail(t.scratch, "--home '" + t.home +
                                            "' init --address ann@example.org --smtp "
                                            "smtp://127.0.0.1:9 --smtp-user ann "
                                            "--smtp-secret-env DEFERRO_TEST_NO_SECRET");
  ASSERT_EQ(init.status, 0) << init.err;
  std::string preferences = t.home + "/Library/Preferences/com.apple.mail.plist";
  ASSERT_EQ(::truncate(preferences.c_str(), 200), 0);
  std::string damaged = slurp(preferences);

  Outcome ran = deferroMail(t.scratch, "--home '" + t.home + "' " + start + "run --for 1s");

  EXPECT_EQ(ran.status, 1);
  const std::string why =
      "the preferences file " + preferences + " cannot be read (it is not a property list)";
  EXPECT_EQ(countLines(ran.err, "deferro-mail: the mail store cannot open: " + why +
                                    "; no account is used until it is repaired"),
            1u)
      << ran.err;
  EXPECT_EQ(countLines(loggedText(t.home),
                       why + "; it is left as it is and nothing is written to it by this process"),
            1u)
      << loggedText(t.home);
  EXPECT_EQ(slurp(preferences), damaged);
  EXPECT_EQ(filesIn(t.delivered()), 0u);
  EXPECT_EQ(filesIn(t.outbox + "/cur"), 1u);
}
