// Desktop notifications from `run`, on a session bus of the test's own with a notification
// server that records what it is told (tests/helpers/NotificationRecorder.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"

namespace {

class Notifications : public testing::Test {
 protected:
  // A home with one message due at 09:01, delivering to the local drop or through `smtp`.
  std::string homeWith(const std::string& name, const std::string& smtp = "") {
    std::string home = scratch.path(name);
    std::string init = "--home '" + home + "' init --address ada@example.com";
    if (!smtp.empty()) init += " --smtp " + smtp;
    EXPECT_EQ(deferroMail(scratch, init).status, 0);
    std::string file = scratch.path(name + ".eml");
    std::ofstream(file) << "From: ada@example.com\nTo: bob@example.org\nSubject: <b>Rent</b> & co\n"
                           "Date: Mon, 2 Mar 2026 09:01:00 +0000\n"
                           "DeferroDate: Mon, 2 Mar 2026 09:01:00 +0000\n\nHi.\n";
    EXPECT_EQ(deferroMail(scratch,
                          "--home '" + home + "' --now 2026-03-02T09:00:00Z import '" + file + "'")
                  .status,
              0);
    return home;
  }
  std::string run(const std::string& home, const std::string& options) {
    return "'" DEFERRO_MAIL_PROGRAM "' --home '" + home +
           "' --now 2026-03-02T09:00:00Z run --for 3m " + options + " </dev/null >/dev/null 2>>'" +
           scratch.path("err.txt") + "'";
  }
  // The lines the server recorded while `commands` ran on the bus. A call answered by the server
  // after them means it has dealt with everything sent before.
  std::vector<std::string> recorded(const std::string& commands) {
    std::string record = scratch.path("record.txt");
    std::string script = scratch.path("session.sh");
    std::ofstream(script) << "'" NOTIFICATION_RECORDER "' '" << record << "' &\n"
                          << "gdbus wait --session --timeout 20 org.freedesktop.Notifications\n"
                          << commands << "\n"
                          << "gdbus call --session -d org.freedesktop.Notifications -o "
                             "/org/freedesktop/Notifications -m "
                             "org.freedesktop.Notifications.GetServerInformation >/dev/null\n"
                          << "kill $!\n";
    std::system(("dbus-run-session -- sh '" + script + "' >/dev/null 2>&1").c_str());
    std::vector<std::string> lines;
    std::istringstream text(slurp(record));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  TemporaryFolder scratch;
};

TEST_F(Notifications, TheDesktopHearsOfAMessageThatLeavesOrFailsOnceAndNothingWithNoNotify) {
  std::string local = homeWith("local");
  std::string refused = homeWith("refused", "smtp://127.0.0.1:1");
  std::string quiet = homeWith("quiet");
  std::vector<std::string> lines =
      recorded(run(local, "") + "\n" + run(refused, "") + "\n" + run(quiet, "--no-notify"));
  // The subject is shown as text: a server that reads markup must not take it for some.
  ASSERT_EQ(lines.size(), 2u) << slurp(scratch.path("err.txt"));
  EXPECT_EQ(lines[0], "Message sent\t\u201C&lt;b&gt;Rent&lt;/b&gt; &amp; co\u201D\tdeferro-mail");
  // No server there is a failure a later try may get past: told once, as being tried again,
  // with the reason.
  EXPECT_EQ(lines[1].rfind(
                "Message being tried again\t\u201C&lt;b&gt;Rent&lt;/b&gt; &amp; co\u201D: SMTP "
                "delivery through smtp://127.0.0.1:1 failed",
                0),
            0u)
      << lines[1];
  EXPECT_EQ(slurp(scratch.path("err.txt")).find("GLib"), std::string::npos);
}

TEST_F(Notifications, WithoutASessionBusRunDeliversAndSaysNothingOfIt) {
  std::string home = homeWith("home");
  std::string empty = scratch.path("runtime");
  std::filesystem::create_directory(empty);
  int status = std::system(
      ("env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR='" + empty + "' " + run(home, "")).c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string err = slurp(scratch.path("err.txt"));
  EXPECT_EQ(err.find("bus"), std::string::npos) << err;
  EXPECT_EQ(err.find("GLib"), std::string::npos) << err;
  Outcome sent = deferroMail(scratch, "--home '" + home + "' list sent --json");
  EXPECT_EQ(nlohmann::json::parse(sent.out).size(), 1u);
}

}  // namespace
