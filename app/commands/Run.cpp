// `deferro-mail run`: the host as a running program. It becomes the home's one delivering host,
// runs the main loop (the plug-in's timers fire, the queue passes, messages other programs
// queue are picked up at once) until a limit or a signal, and tells what it does.
//
// Without a limit it runs until SIGINT or SIGTERM. A first signal stops the host once the
// message being delivered has been dealt with; a second ends the program at once (nothing
// half-moved: a delivery cut off is as if it had not begun). Either way it prints one line on
// what is still waiting and exits 0. Exit 3, with one line naming the process, when another
// host runs on the home.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/AlertAnswers.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/Notifications.h"
#include "app/OutboxSummary.h"
#include "app/Overdue.h"
#include "app/TimeText.h"
#include "app/commands/Commands.h"
#include "host/delivery/DeliveryEvents.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryHome.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/DeliveryStep.h"
#include "host/delivery/HomeLock.h"
#include "host/delivery/OutboxWatcher.h"
#include "host/store/MailStore.h"
#include "host/transport/Transport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"

namespace app::commands::run {
namespace {

// How often the host asks for a pass while a modal run holds up the plug-in's queue timer.
constexpr NSTimeInterval passIntervalWhileModal = 20;

std::string forDuration, untilTime;
bool noNotify = false;
// When it stops by itself, seconds since 2001, as --for or --until say; none: at a signal.
std::optional<double> duration, until;

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// The characters (not bytes) of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
  std::size_t characters = 0;
  for (char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return characters;
}

// The first this many characters (not bytes) of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters++ == count) return text.substr(0, at);
  }
  return text;
}

// After a failure's reason: whether the host tries the message again, and when.
std::string whatHappensNext(const std::string& id) {
  host::DeliveryHome* delivering = host::deliveryHome();
  if (!delivering) return {};
  auto failure = delivering->failures.failureFor(id);
  return failure ? "; " + failureStateText(*failure, id, Clock::now()) : std::string();
}

// What `run` shows: plain lines when standard output is not a terminal (a log, the journal), and
// on a terminal the same lines above one status line that is redrawn in place every second.
// Told from the queue's thread and the main thread alike.
//
// On a terminal it shows the alerts too, so that neither they nor the status line write over
// the other. An alert and its question come above the status line, and the cursor waits at the
// end of the question for the answer; meanwhile the status line is redrawn under it and new
// lines are put in above the question, leaving what the person has typed where it is.
class RunDisplay : public AlertScreen {
 public:
  RunDisplay(const MailHome& home, bool terminal)
      : failuresFile_(host::deliveryFailuresPath(home.root)), terminal_(terminal) {}

  void line(const std::string& text) {
    std::lock_guard lock(mutex_);
    writeLine(text);
  }

  void told(const host::DeliveryEvent& event) {
    using Kind = host::DeliveryEvent::Kind;
    std::lock_guard lock(mutex_);
    switch (event.kind) {
      case Kind::delivered:
        // The status line under the event must not count the message that has just left; the
        // whole Outbox is read again when the pass ends.
        dropFromSummary(summary_, event.messageID);
        last_ = "delivered \"" + event.subject + "\"";
        writeLine("delivered: " + event.messageID + " \"" + event.subject + "\"");
        break;
      case Kind::failed:
        last_ = "not delivered \"" + event.subject + "\"";
        writeLine("not delivered: " + event.messageID + " \"" + event.subject +
                  "\": " + event.reason + whatHappensNext(event.messageID));
        break;
      case Kind::passFinished:
        summarizeLocked(true);
        break;
    }
  }

  // The summary as the store holds it now, told as a line when it changed and `tellChange`.
  void summarize(bool tellChange) {
    std::lock_guard lock(mutex_);
    summarizeLocked(tellChange);
  }

  void tick() {
    std::lock_guard lock(mutex_);
    drawStatus();
  }

  // Ends the status line; what follows are plain lines.
  void finish() {
    std::lock_guard lock(mutex_);
    leaveQuestion();
    if (terminal_ && drawn_) std::cout << "\r\x1b[2K" << std::flush;
    terminal_ = false;
    drawn_ = false;
  }

  void echo(const std::string& lines) override {
    std::lock_guard lock(mutex_);
    leaveQuestion();
    if (terminal_ && drawn_) std::cout << "\r\x1b[2K" << std::flush;
    drawn_ = false;
    std::cerr << lines << std::flush;
    drawStatus();
  }

  void ask(const std::string& lines, const std::string& question) override {
    std::lock_guard lock(mutex_);
    leaveQuestion();
    if (terminal_ && drawn_) std::cout << "\r\x1b[2K";
    drawn_ = false;
    std::cout << lines << question;
    questionText_ = question;
    questionWidth_ = characterCount(question);
    if (lineTyped()) {
      // Typed ahead: the answer's line is there already, and the terminal echoed it before.
      std::cout << "\n";
      drawStatus();
    } else if (terminal_ && questionWidth_ + 8 < width()) {
      // The cursor comes back to the end of the question from the status line under it, which
      // takes a question that leaves room on its line for the answer.
      question_ = Question::aboveStatus;
      std::cout << "\n\r\x1b[2K" << statusText() << "\x1b[A\r\x1b[" << questionWidth_ << "C";
    } else {
      question_ = Question::alone;
    }
    std::cout << std::flush;
  }

  void answered(bool lineEnded) override {
    std::lock_guard lock(mutex_);
    if (question_ == Question::none) return;
    // Enter took the cursor to the start of the next line; at the end of the input nothing did.
    if (lineEnded) {
      drawn_ = question_ == Question::aboveStatus;
      question_ = Question::none;
    } else {
      leaveQuestion();
    }
    drawStatus();
    std::cout << std::flush;
  }

  // What `read` makes of the summary, under the lock: no copy of it, since the Outbox may hold
  // many messages.
  template <typename Read>
  auto fromSummary(Read read) {
    std::lock_guard lock(mutex_);
    return read(summary_);
  }

 private:
  void summarizeLocked(bool tellChange) {
    host::MailStore* store = host::MailStore::shared();
    if (!store) return;
    summary_ = {};  // not two of them at once
    summary_ = summarizeOutbox(*store, failuresFile_);
    std::string shape = std::to_string(summary_.waiting.size());
    if (summary_.next)
      shape += summary_.next->id + std::to_string(summary_.next->leavesAt.value_or(0));
    if (shape == shape_) return;
    shape_ = shape;
    if (tellChange && !terminal_) writeLine("waiting: " + waitingText(summary_, Clock::now()));
  }

  enum class Question {
    none,
    aboveStatus,  // the cursor at the question's end, the status line on the line under it
    alone,        // the status line waits for the answer
  };

  static std::size_t width() {
    winsize size{};
    return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col : 80;
  }

  // From an open question to the status line, as if it had been answered; with Enter typed, the
  // terminal has taken the cursor there already.
  void leaveQuestion() {
    if (question_ == Question::none) return;
    if (!lineTyped()) std::cout << (question_ == Question::aboveStatus ? "\x1b[B" : "\n");
    drawn_ = question_ == Question::aboveStatus;
    question_ = Question::none;
  }

  // Whether the person has ended a line that is still to be read: the terminal has moved the
  // cursor to the start of the line under the question then.
  static bool lineTyped() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
  }

  void writeLine(const std::string& text) {
    if (question_ != Question::none && lineTyped()) leaveQuestion();
    if (question_ == Question::aboveStatus) {
      insertAboveQuestion(text);
    } else if (question_ == Question::alone) {
      std::cout << "\n" << text << "\n" << questionText_;
    } else {
      if (terminal_ && drawn_) std::cout << "\r\x1b[2K";
      std::cout << text << "\n";
      drawn_ = false;
    }
    if (terminal_) drawStatus();
    std::cout << std::flush;
  }

  // Room is made under the status line first (scrolling the screen when it is at the bottom),
  // then as many lines as the text takes are inserted at the question's line, which moves the
  // question and the status line down together; the cursor goes back to where the person types.
  void insertAboveQuestion(const std::string& text) {
    std::size_t columns = width();
    std::size_t rows = std::max<std::size_t>(1, (characterCount(text) + columns - 1) / columns);
    std::string moves = "\x1b[B";
    for (std::size_t row = 0; row < rows; ++row)
      moves +=
          "\x1b"
          "D";
    moves += "\x1b[" + std::to_string(rows + 1) +
             "A\x1b"
             "7\x1b[" +
             std::to_string(rows) + "L\r";
    std::cout << moves << text
              << "\x1b"
                 "8\x1b["
              << rows << "B";
  }

  std::string statusText() {
    std::string status = std::to_string(summary_.waiting.size()) + " waiting";
    if (const auto& next = summary_.next) {
      double now = Clock::now();
      status += " · next \"" + next->subject + "\" ";
      status += next->leavesAt && *next->leavesAt > now
                    ? localTimeText(*next->leavesAt) + " (" + untilText(*next->leavesAt - now) + ")"
                    : "at the next pass";
    }
    if (!last_.empty()) status += " · last: " + last_;
    return firstCharacters(status, width() - 1);
  }

  void drawStatus() {
    if (!terminal_ || question_ == Question::alone) return;
    if (question_ == Question::aboveStatus) {
      // Once the person has ended the answer's line the cursor is no longer on the question's.
      if (!lineTyped())
        std::cout << "\x1b"
                     "7\x1b[B\r\x1b[2K"
                  << statusText()
                  << "\x1b"
                     "8"
                  << std::flush;
      return;
    }
    std::cout << "\r\x1b[2K" << statusText() << std::flush;
    drawn_ = true;
  }

  std::mutex mutex_;
  std::string failuresFile_;
  bool terminal_;
  bool drawn_ = false;
  OutboxSummary summary_;
  std::string shape_;
  std::string last_;
  Question question_ = Question::none;
  std::string questionText_;
  std::size_t questionWidth_ = 0;
};

// Set once the program has begun to end by itself, or by a second signal: then nothing else
// may end it.
std::atomic<bool> ending{false};

void watchSignals(RunDisplay* display) {
  sigset_t set = stopSignals();
  int received = 0;
  if (::sigwait(&set, &received) != 0 || ending) return;
  display->line("deferro-mail: stopping once the delivery in progress is over, or cut off in " +
                std::to_string(host::stoppingDeliveryGrace.count()) +
                " s (signal again to stop at once)");
  // A stalled server must not hold the stop past what a service manager waits.
  host::cutOffDeliveriesAfter(host::stoppingDeliveryGrace);
  NSRunLoop::main()->stop();
  // A question at the terminal would hold the stop until answered.
  endQuestions();
  if (::sigwait(&set, &received) != 0) return;
  if (ending.exchange(true)) return;
  host::endProcessBetweenDeliverySteps(0, [display] {
    display->finish();
    display->summarize(false);
    display->line("stopped at once: " + display->fromSummary([](const OutboxSummary& summary) {
      return waitingText(summary, Clock::now());
    }));
  });
}

// The host on the home until `limit` or the first signal, told on `display`; it has stopped when
// this returns.
host::Outcome<> runUntilStopped(const MailHome& home, const GlobalOptions& options,
                                RunDisplay& display, bool terminal, std::optional<double> limit) {
  // The host's first pass waits until the start is told, so that what is overdue is told
  // before it leaves.
  host::HomeLock& lock = host::HomeLock::of(home.root);
  bool holding = lock.lockDelivery();
  auto session = startHostOn(home, options);
  if (!session) {
    if (holding) lock.unlockDelivery();
    return session.failed();
  }
  if (host::Outcome<> watching = host::watchOutboxes(); !watching)
    display.line("deferro-mail: " + watching.reason() +
                 "; new messages wait for the next timed pass");
  display.summarize(false);
  double now = Clock::now();
  display.line(
      "deferro-mail: the host runs on " + home.root + " as process " + std::to_string(::getpid()) +
      "; " +
      display.fromSummary([&](const OutboxSummary& summary) { return waitingText(summary, now); }));
  std::vector<WaitingMessage> overdue =
      display.fromSummary([&](const OutboxSummary& summary) { return overdueOf(summary, now); });
  if (auto line = overdueLine(overdue, "now")) {
    display.line("overdue: " + *line + " (their time passed while no host ran)");
    for (const WaitingMessage& one : overdue)
      display.line("  " + one.id + " \"" + one.subject + "\", due " + localTimeText(*one.leavesAt) +
                   ", " + lateText(now - *one.leavesAt) + " late");
  }
  if (holding) lock.unlockDelivery();
  rt::Ref<NSTimer> ticking;
  if (terminal) {
    // In the common modes, so that the countdown goes on while an alert waits for its answer.
    ticking = NSTimer::make(1, YES, [&display](NSTimer*) { display.tick(); });
    NSRunLoop::main()->addTimer(ticking, NSRunLoopCommonModes);
  }
  // A modal run (an alert waiting for its answer at the terminal) serves its own mode only, so
  // the plug-in's queue timer waits in the default mode, as on the platform. The host asks for
  // passes of its own meanwhile, as often as that timer would, so that due mail still leaves.
  rt::Ref<NSTimer> passingWhileModal = NSTimer::make(
      passIntervalWhileModal, YES, [](NSTimer*) { host::DeliveryQueue::shared()->requestPass(); });
  NSRunLoop::main()->addTimer(passingWhileModal, NSModalPanelRunLoopMode);

  NSRunLoop::main()->runUntil(limit.value_or(NSDate::distantFutureInterval),
                              "kCFRunLoopDefaultMode");

  if (ticking) ticking->invalidate();
  passingWhileModal->invalidate();
  host::stopWatchingOutboxes();
  return {};
}

int runHost(const MailHome& home, const GlobalOptions& options, std::optional<double> limit) {
  if (auto openable = mayOpen(home); !openable) return fail(openable.reason());
  // Before any thread is made, so that every thread inherits the mask and only the watcher
  // below ever receives these signals.
  sigset_t signals = stopSignals();
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto became = host::HomeLock::of(home.root).becomeRunningHost();
  if (!became) return fail(became.reason());
  if (const auto& holder = *became) {
    if (holder->pid > 0)
      return fail("another host runs on " + home.root + " as process " +
                      std::to_string(holder->pid) + "; it delivers from this home",
                  exitHostRunsAlready);
    return fail("another host runs on " + home.root + "; it delivers from this home",
                exitHostRunsAlready);
  }

  // Never destroyed: the thread that takes the signals may use it until the process ends.
  bool terminal = ::isatty(STDOUT_FILENO) == 1;
  RunDisplay& display = *new RunDisplay(home, terminal);
  std::thread(watchSignals, &display).detach();
  // Kept to the end of the process, like the display: the queue's thread may still tell it.
  DesktopNotifications* desktop =
      noNotify ? nullptr : DesktopNotifications::onSessionBus().release();
  // A message that fails stays and is tried at every pass: the desktop hears of it once.
  std::set<std::string> failureTold;
  host::observeDeliveries([&display, &failureTold, desktop](const host::DeliveryEvent& event) {
    display.told(event);
    if (!desktop) return;
    if (event.kind == host::DeliveryEvent::Kind::delivered) {
      failureTold.erase(event.messageID);
      desktop->tell(DesktopNotifications::Kind::left, event.subject, "");
    } else if (event.kind == host::DeliveryEvent::Kind::failed &&
               failureTold.insert(event.messageID).second) {
      desktop->tell(event.triedAgain ? DesktopNotifications::Kind::retrying
                                     : DesktopNotifications::Kind::failed,
                    event.subject, event.reason);
    }
  });
  if (terminal) showAlertsOn(&display);
  auto ran = runUntilStopped(home, options, display, terminal, limit);
  showAlertsOn(nullptr);
  host::observeDeliveries({});
  if (desktop) desktop->flush();
  if (!ran) return fail(ran.reason());
  if (ending.exchange(true))
    for (;;) ::pause();  // a second signal is ending the program; it prints the last line
  display.finish();
  display.summarize(false);
  display.line("stopped: " + display.fromSummary([](const OutboxSummary& summary) {
    return waitingText(summary, Clock::now());
  }));
  return exitSuccess;
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "run",
      "run the host: the main loop runs, the plug-in's timers fire, the queue passes and due "
      "messages leave; messages that other deferro-mail commands queue meanwhile are picked up "
      "at once. Without --for or --until it runs until SIGINT (Ctrl-C) or SIGTERM: the first "
      "stops it once the message being delivered has left or been let be, a second stops it at "
      "once (a delivery cut off is as if it had not begun). It ends with one line on what still "
      "waits. Only one host runs on a mail home: a second run exits 3 naming the first one's "
      "process. On a terminal one status line counts down to the next departure; otherwise "
      "each event is a plain line; the desktop is told of each message that leaves or fails, "
      "unless "
      "--no-notify. On a virtual clock (--now) it needs --for or --until");
  auto* forOption = command->add_option("--for", forDuration, "how long (25s, 10m, 2h, 1d)");
  auto* untilOption =
      command->add_option("--until", untilTime, "until when (ISO 8601 with offset)");
  forOption->excludes(untilOption);
  command->add_flag("--no-notify", noNotify,
                    "tell the desktop nothing; otherwise a message that leaves or fails is "
                    "told through the session bus's notifications (none when there is no bus)");
  return command;
}

host::Outcome<> check(const GlobalOptions& options) {
  if (!forDuration.empty() && !(duration = parseDuration(forDuration)))
    return host::failure("--for " + forDuration + " is not a duration");
  if (!untilTime.empty() && !(until = parseInstant(untilTime)))
    return host::failure("--until " + untilTime + " is not an ISO 8601 time with an offset");
  // On a virtual clock the main loop jumps from timer to timer without sleeping: without a
  // limit it would never end.
  if (!duration && !until && !options.now.empty())
    return host::failure("run on a virtual clock (--now) needs --for or --until");
  return {};
}

int run(const MailHome& home, const GlobalOptions& options) {
  // From the clock the global options set.
  std::optional<double> limit = until;
  if (duration) limit = Clock::now() + *duration;
  return runHost(home, options, limit);
}

}  // namespace app::commands::run
