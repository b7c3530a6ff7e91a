// An alert that waits for its answer at the terminal while run delivers: the host's passes go
// on, the status line keeps counting under the alert's question, and neither writes over the
// other. What the person sees is checked on a model of the terminal's screen, fed with what the
// program writes to it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/DeferroMail.h"

extern char** environ;

namespace {

// Only so that a broken build fails instead of hanging; no test waits for a time to pass.
constexpr int safetyLimitMs = 90'000;

// A terminal's screen as far as run draws on it: text that wraps at the right edge, line ends
// that scroll at the bottom, and the few control sequences it uses. Any other sequence fails
// the test, so that the model never guesses.
class Screen {
 public:
  Screen(std::size_t columns, std::size_t rows)
      : columns_(columns), cells_(rows, std::vector<std::string>(columns, " ")) {}

  // More of what was written; a sequence cut off at the end waits for the rest.
  void feed(const std::string& bytes) {
    pending_ += bytes;
    std::size_t at = 0;
    while (at < pending_.size()) {
      std::size_t used = step(at);
      if (used == 0) break;
      at += used;
    }
    pending_.erase(0, at);
  }

  // Each row without its trailing blanks.
  std::vector<std::string> rows() const {
    std::vector<std::string> rows;
    for (const auto& cells : cells_) {
      std::string row;
      for (const std::string& cell : cells) row += cell;
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }
  std::string text() const {
    std::string text;
    for (const std::string& row : rows()) text += row + "\n";
    return text;
  }
  std::size_t row() const { return row_; }
  std::size_t column() const { return column_; }

 private:
  // Takes one character or sequence at `at`; how many bytes, or 0 when it is cut off.
  std::size_t step(std::size_t at) {
    unsigned char first = static_cast<unsigned char>(pending_[at]);
    if (first == '\r') {
      column_ = 0;
      wrapPending_ = false;
      return 1;
    }
    if (first == '\n') {
      lineFeed();
      return 1;
    }
    if (first == 0x1b) return escape(at);
    if (first < 0x20) {
      ADD_FAILURE() << "control character " << int(first) << " on the screen";
      return 1;
    }
    std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    if (at + length > pending_.size()) return 0;
    if (wrapPending_) {
      column_ = 0;
      lineFeed();
    }
    cells_[row_][column_] = pending_.substr(at, length);
    if (column_ + 1 == columns_)
      wrapPending_ = true;
    else
      ++column_;
    return length;
  }

  std::size_t escape(std::size_t at) {
    if (at + 1 >= pending_.size()) return 0;
    char kind = pending_[at + 1];
    wrapPending_ = false;
    if (kind == '7') {
      saved_ = {row_, column_};
      return 2;
    }
    if (kind == '8') {
      std::tie(row_, column_) = saved_;
      return 2;
    }
    if (kind == 'D') {
      lineFeed();
      return 2;
    }
    if (kind != '[') {
      ADD_FAILURE() << "unknown sequence ESC " << kind;
      return 2;
    }
    std::size_t end = at + 2;
    while (end < pending_.size() &&
           (std::isdigit(static_cast<unsigned char>(pending_[end])) || pending_[end] == ';'))
      ++end;
    if (end >= pending_.size()) return 0;
    std::string digits = pending_.substr(at + 2, end - at - 2);
    std::size_t n = digits.empty() ? 1 : std::stoul(digits);
    std::size_t bottom = cells_.size() - 1;
    switch (pending_[end]) {
      case 'A':
        row_ -= std::min(n, row_);
        break;
      case 'B':
        row_ = std::min(row_ + n, bottom);
        break;
      case 'C':
        column_ = std::min(column_ + n, columns_ - 1);
        break;
      case 'K':
        EXPECT_EQ(digits, "2") << "only whole lines are cleared";
        cells_[row_].assign(columns_, " ");
        break;
      case 'L':
        for (std::size_t i = 0; i < n; ++i) {
          cells_.pop_back();
          cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(row_),
                        std::vector<std::string>(columns_, " "));
        }
        column_ = 0;
        break;
      default:
        ADD_FAILURE() << "unknown sequence ESC [" << digits << pending_[end];
    }
    return end - at + 1;
  }

  void lineFeed() {
    wrapPending_ = false;
    if (row_ + 1 < cells_.size()) {
      ++row_;
      return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(columns_, " ");
  }

  std::size_t columns_;
  std::vector<std::vector<std::string>> cells_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool wrapPending_ = false;
  std::pair<std::size_t, std::size_t> saved_{0, 0};
  std::string pending_;
};

// deferro-mail with a pseudo-terminal for its standard input, output and error, as when a
// person starts it in a terminal window.
class AtTerminal {
 public:
  static constexpr std::size_t columns = 100;
  static constexpr std::size_t rows = 24;

  explicit AtTerminal(std::vector<std::string> arguments) {
    int side = -1;
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    EXPECT_EQ(::openpty(&terminal_, &side, nullptr, nullptr, &size), 0);
    arguments.insert(arguments.begin(), DEFERRO_MAIL_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_adddup2(&files, side, fd);
    posix_spawn_file_actions_addclose(&files, terminal_);
    EXPECT_EQ(::posix_spawn(&child_, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(side);
  }
  ~AtTerminal() {
    if (!ended_) ::kill(child_, SIGKILL);
    wait();
    ::close(terminal_);
  }

  // Reads what the program writes until `done` holds, it closes the terminal, or the safety
  // limit passes; whether `done` holds.
  bool until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(safetyLimitMs);
    while (!done()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd waiting{terminal_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
        return false;
      char buffer[4096];
      ssize_t got = ::read(terminal_, buffer, sizeof buffer);
      if (got <= 0) {  // EIO once the program has closed its side
        ended_ = true;
        return done();
      }
      shown.append(buffer, static_cast<std::size_t>(got));
      screen.feed(std::string(buffer, static_cast<std::size_t>(got)));
    }
    return true;
  }
  bool ended() const { return ended_; }

  void signal(int number) { ::kill(child_, number); }

  void type(const std::string& keys) {
    EXPECT_EQ(::write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  int wait() {
    if (status_ < 0 && child_ > 0) {
      int status = 0;
      ::waitpid(child_, &status, 0);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      child_ = -1;
    }
    return status_;
  }

  std::string shown;
  Screen screen{columns, rows};

 private:
  int terminal_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The welcome alert comes 5 s after the start and is left unanswered; the message is due 30 s
// after the start. On the virtual clock the wait takes no time: the clock jumps from timer to
// timer of the alert's modal run up to the end of the run, and then waits for the answer.
TEST(AlertAtTerminal, DueMailLeavesWhileAnAlertWaitsAndNeitherOverwritesTheOther) {
  TemporaryFolder scratch;
  const std::string home = scratch.path("home");
  const std::string at = "--home '" + home + "' --now 2026-03-02T09:00:00Z --tz UTC ";
  ASSERT_EQ(deferroMail(scratch, at + "init --address ann@example.org").status, 0);
  std::string message = scratch.path("soon.eml");
  std::ofstream(message) << "From: Ann <ann@example.org>\r\nTo: bob@example.net\r\n"
                            "Subject: Soon\r\nMessage-ID: <soon@example.org>\r\n"
                            "Date: Mon, 02 Mar 2026 09:00:30 +0000\r\n"
                            "DeferroDate: Mon, 02 Mar 2026 09:00:30 +0000\r\n\r\nHello.\r\n";
  ASSERT_EQ(deferroMail(scratch, at + "import '" + message + "'").status, 0);

  AtTerminal run({"--home", home, "--now", "2026-03-02T09:00:00Z", "--tz", "UTC", "--locale",
                  "en_GB", "run", "--for", "60s"});
  const std::string question = "Answer with a button's number (Enter: 2):";
  // The row of the question, once the screen shows it with the status line under it, the
  // message gone, and the cursor back at the end of the question.
  auto questionRow = [&]() -> std::optional<std::size_t> {
    auto rows = run.screen.rows();
    for (std::size_t row = 0; row + 1 < rows.size(); ++row)
      if (rows[row] == question && rows[row + 1] == "0 waiting · last: delivered \"Soon\"" &&
          run.screen.row() == row && run.screen.column() == question.size() + 1)
        return row;
    return std::nullopt;
  };
  ASSERT_TRUE(run.until([&] { return questionRow().has_value(); })) << run.screen.text() << "\n"
                                                                    << run.shown;

  // Nothing has been typed: the message left while the alert waited, and its line came in above
  // the question, under the alert's texts and buttons.
  std::size_t row = *questionRow();
  auto rows = run.screen.rows();
  ASSERT_GE(row, 4u) << run.screen.text();
  EXPECT_TRUE(rows[row - 1].starts_with("delivered: ") && rows[row - 1].ends_with(" \"Soon\""))
      << run.screen.text();
  EXPECT_EQ(rows[row - 2], "  [2] Not now") << run.screen.text();
  EXPECT_EQ(rows[row - 3], "  [1] Yes") << run.screen.text();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Alert: More Plugins from Vantrell"), rows.end())
      << run.screen.text();
  // The countdown went on under the question.
  std::size_t asked = run.shown.find(question);
  EXPECT_NE(run.shown.find("(in 10 s)", asked), std::string::npos) << run.shown;

  // Enter for every question (the alternate button, the box left empty) until the run ends.
  std::size_t answered = 0;
  auto questions = [&] {
    return countOf(run.shown, "Answer with a button's number") + countOf(run.shown, "[y/N]: ");
  };
  while (run.until([&] { return questions() > answered; })) {
    run.type("\n");
    ++answered;
  }
  ASSERT_TRUE(run.ended()) << run.screen.text();
  EXPECT_EQ(run.wait(), 0) << run.shown;
  rows = run.screen.rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "  answer: \"Not now\", box left empty"),
            rows.end())
      << run.screen.text();
  // The echoes of the alerts came on lines of their own, and the status line was cleared at the
  // end, leaving the last line a plain one.
  for (const std::string& text : rows)
    EXPECT_TRUE(text.find("deferro-mail: alert: ") == std::string::npos ||
                text.starts_with("deferro-mail: alert: "))
        << run.screen.text();
  auto last =
      std::find_if(rows.rbegin(), rows.rend(), [](const std::string& r) { return !r.empty(); });
  ASSERT_NE(last, rows.rend());
  EXPECT_EQ(*last, "stopped: no message is waiting in the Outbox") << run.screen.text();
}

// A person who stops run while a question waits wants it stopped, not asked on: the question
// is answered as at the end of the input and the program ends by itself, as for any first
// signal.
TEST(AlertAtTerminal, TheFirstSignalEndsAWaitingQuestion) {
  TemporaryFolder scratch;
  const std::string home = scratch.path("home");
  ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ann@example.org").status, 0);
  AtTerminal run({"--home", home, "--now", "2026-03-02T09:00:00Z", "--tz", "UTC", "--locale",
                  "en_GB", "run", "--for", "600s"});
  ASSERT_TRUE(run.until([&] {
    return run.shown.find("Answer with a button's number") != std::string::npos;
  })) << run.shown;
  run.signal(SIGTERM);
  ASSERT_TRUE(run.until([&] { return run.ended(); })) << run.screen.text();
  EXPECT_EQ(run.wait(), 0) << run.shown;
  EXPECT_NE(run.shown.find("answer: \"Not now\""), std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find("stopped: no message is waiting in the Outbox"), std::string::npos)
      << run.shown;
}

}  // namespace
