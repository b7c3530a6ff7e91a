/*
 * Plays one scheduled message from import to delivery in a temporary mail home and prints four
 * numbered stages on the way. runDemo installs the bundle and an account, puts a message dated a
 * little ahead in the Outbox, runs the run loop past that time, then looks for the message both in
 * Sent and in the local drop. Time is kept in two scales: message dates and printed times count
 * from 1970, while the run loop takes Clock's own seconds.
 */
#include "app/Demo.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/HostSession.h"
#include "app/MailHome.h"
#include "host/DeliveryQueue.h"
#include "host/MailStore.h"
#include "host/MessageList.h"
#include "host/MessageParsing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

constexpr const char* demoStart = "2026-03-02T09:00:00Z";
// 190 seconds. With passes at multiples of 20 seconds after the start, the message falls due
// between those at 180 and 200, and the 240 seconds of demoRun leave room for the later one.
constexpr double scheduledAhead = 3 * 60 + 10;  // to leave between two of the queue's passes
constexpr double demoRun = 4 * 60;

int fail(const std::string& problem) {
  std::cerr << "deferro-mail: demo: " << problem << "\n";
  return 1;
}

// Clock::now() counts from a different reference date; the added offset gives the scale that
// clockText and file times use.
double since1970() { return Clock::now() + Clock::referenceDateFrom1970; }

std::string clockText(double since1970) {
  // The cast drops the fraction, so 59.9 seconds shows as 59.
  std::time_t seconds = static_cast<std::time_t>(since1970);
  char text[32];
  std::strftime(text, sizeof text, "%H:%M:%S UTC", std::gmtime(&seconds));
  return text;
}

std::string scheduledMessage(double at) {
  std::string date = host::headerDateText(at, 0);
  return "From: Ada <ada@example.com>\r\nTo: Bob <bob@example.org>\r\nSubject: The minutes, "
         "a little later\r\nDate: " + date + "\r\nDeferroDate: " + date +
         "\r\n\r\nBob, here are the minutes of this morning's meeting.\r\n";
}

// When the local drop received the newest of its messages: its file's time.
std::optional<double> lastDelivery(const MailHome& home) {
  std::optional<double> newest;
  std::error_code ignored;
  // The error code keeps a missing folder from throwing: the walk is then empty, and so is the
  // result.
  for (const auto& entry : std::filesystem::directory_iterator(home.root + "/Delivered/new", ignored)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0) continue;
    double at = info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9;
    if (!newest || at > *newest) newest = at;
  }
  return newest;
}

void showRow(host::Message* message) {
  std::cout << "  " << toUTF8(host::listDateColumn(message).text) << "  "
            << toUTF8(message->subject()) << "\n";
}

}  // namespace

int runDemo(GlobalOptions options) {
  std::string folder = (std::filesystem::temp_directory_path() / "deferro-demo-XXXXXX").string();
  // mkdtemp writes the final name over the X's in `folder`, so the path can be used only after
  // this call.
  if (!::mkdtemp(folder.data())) return fail("cannot make a folder for the mail home");
  MailHome home{folder + "/home"};
  // Removes the temporary folder on whichever return follows. Locals declared later are destroyed
  // before it runs.
  struct Cleanup {
    std::string folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{folder};
  if (options.now.empty()) ProcessSettings::useVirtualClock(*parseInstant(demoStart));

  auto bundle = bundleBesideProgram();
  if (!bundle) return fail("cannot find Deferro.mailbundle beside this program");
  if (auto problem = initializeMailHome(home, *bundle)) return fail(*problem);
  if (auto problem = setUpAccount(home, "ada@example.com")) return fail(*problem);
  std::cout << "1. A fresh mail home with Deferro installed and an account for ada@example.com,\n"
               "   on a virtual clock that starts at " << clockText(since1970()) << ".\n";

  if (auto problem = startHostOn(home, options)) return fail(*problem);
  rt::AutoreleasePool pool;
  // Rounded down to a whole second, so that clockText, which drops fractions, prints exactly the
  // scheduled time.
  double leaveAt = std::floor(since1970()) + scheduledAhead;
  auto stored = host::MailStore::shared()->importMessage(scheduledMessage(leaveAt),
                                                         host::MailboxKind::outbox);
  if (!stored.message) return fail(stored.refusal);
  host::DeliveryQueue* queue = host::DeliveryQueue::shared();
  // Waits for a full pass, so that the Outbox is listed after the queue has had its chance at the
  // message.
  queue->waitForPass(queue->requestPass());
  std::cout << "2. A message scheduled for " << clockText(leaveAt)
            << " is queued. The delivery gate holds it back:\n   the Outbox lists it with "
               "its clock-face label.\n";
  for (const auto& message : host::MailStore::shared()->messagesIn(host::MailboxKind::outbox))
    showRow(message);

  std::cout << "3. The host runs for four minutes; its queue passes every 20 seconds.\n";
  NSRunLoop::current()->runUntil(Clock::now() + demoRun, "kCFRunLoopDefaultMode");
  auto sent = host::MailStore::shared()->messagesIn(host::MailboxKind::sent);
  auto deliveredAt = lastDelivery(home);
  // Delivery needs both signs: the message filed in Sent and a file in the local drop, whose time
  // is printed below.
  if (sent.empty() || !deliveredAt) {
    stopHostSession();
    return fail("the message did not leave");
  }
  std::cout << "4. It left on the first pass after its time, at " << clockText(*deliveredAt)
            << ", and is in Sent now,\n   listed without a label:\n";
  for (const auto& message : sent) showRow(message);
  std::cout << "   The local drop received it (in the home's Delivered folder, removed with the home\n"
               "   when the demo ends).\n";
  stopHostSession();
  return 0;
}

}  // namespace app
