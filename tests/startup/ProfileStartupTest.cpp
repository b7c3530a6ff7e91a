// Start-up with the real bundle on every release the host can act as, and on variants of a
// release that lack one host class or one hooked method. A bundle loads once per process, so
// each start runs in a child process of this binary, which reports what it found: the hooked
// methods whose code is now the plug-in's, the system log, and any runtime fault.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/MailHost.h"
#include "host/classes/HostClasses.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Objc.h"
#include "tests/startup/AnsweredAlerts.h"
#include "tests/startup/StartupHome.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A hooked method of the host, as the plug-in's hook table names it.
struct Hooked {
  int step;
  const char* cls;  // plain name; "E1" and "E2" are the compose editors of the release
  const char* selector;
  bool classSide;
};

constexpr const char* newOutgoing =
    "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
constexpr const char* outgoing =
    "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
constexpr const char* itemFor = "toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:";

// The exchanges of the hook table, held against it line by line, with the releases that run
// each (first and last, both included).
struct Exchange {
  Hooked method;
  int first;
  int last;
  bool notOn11;
};
// clang-format off
const Exchange exchanges[] = {
  {{ 4, "MailApp", "validateMenuItem:", false},                                  5, 13, false},
  {{ 5, "DeliveryQueue", "_performDeliveryOfMessage:accountUsed:", false},       5, 13, false},
  {{ 7, "MessageHeaderView", "setDateAttributedString:", false},                 5,  8, false},
  {{ 9, "HeaderViewController", "setRepresentedObject:", false},                 9,  9, false},
  {{11, "RichTableCellView", "setObjectValue:", false},                          5,  9, false},
  {{13, "MessageListObjectProxy", "dateString", false},                         10, 13, false},
  {{14, "ComposeBackEnd", newOutgoing, false},                                   5, 13, false},
  {{15, "ComposeBackEnd", outgoing, false},                                      5, 13, false},
  {{18, "ComposeWindowController", "toolbarAllowedItemIdentifiers:", false},    11, 11, false},
  {{19, "ComposeWindowController", "toolbarDefaultItemIdentifiers:", false},    11, 11, false},
  {{20, "ComposeWindowController", itemFor, false},                             11, 11, false},
  {{21, "ComposeViewController", "validateToolbarItem:", false},                11, 11, false},
  {{22, "DeliveryQueue", "handleFailedDeliveryOfMessage:error:", true},         11, 11, false},
  {{23, "ComposeViewController", "send:", false},                               11, 11, false},
  {{25, "E1", "toolbarAllowedItemIdentifiers:", false},                          5, 13, true},
  {{26, "E1", "toolbarDefaultItemIdentifiers:", false},                          5, 13, true},
  {{27, "E1", itemFor, false},                                                   5, 13, true},
  {{28, "E1", "validateToolbarItem:", false},                                    5, 13, true},
  {{29, "E2", "handleFailedDeliveryOfMessage:store:error:", true},               5, 13, true},
  {{30, "E2", "handleFailedDeliveryOfMessage:error:", true},                     5, 13, true},
  {{31, "E2", "send:", false},                                                   5, 13, true},
  {{32, "NSBundle", "loadNibFile:externalNameTable:withZone:", true},            5, 13, false},
  {{33, "NSBundle", "loadNibNamed:owner:", true},                                5, 13, false},
};
// clang-format on

// The compose editors that the table's E1 (donor and toolbar) and E2 (failed delivery and
// send:) stand for on each release; 10.11 has none.
std::pair<const char*, const char*> composeEditors(int release) {
  if (release <= 6 || release == 8) return {"MailDocumentEditor", "MailDocumentEditor"};
  if (release == 7) return {"DocumentEditor", "MailDocumentEditor"};
  return {"DocumentEditor", "DocumentEditor"};
}

// The steps whose exchange finds both the host's method and the plug-in's donor, and the
// releases on which the host has that method. The others log their swizzle warning: the host
// methods they need come with the pieces that use them. A step that names its donor hooks only
// once the plug-in's donor class has that method, which each start reports.
struct Hooking {
  int step;
  int first;
  int last;
  const char* donorClass = nullptr;
  const char* donorSelector = nullptr;
};
// clang-format off
const Hooking hookedToday[] = {
  { 4,  5, 13},  // the application's menu validation
  { 5,  5, 13},  // the queue's delivery of one message
  { 7,  5,  8},  // the list and the viewer, each release hooking its own
  { 9,  9,  9},
  {11,  5,  9},
  {13, 10, 13},
  {14,  5,  9},  // the outgoing-message builder of the compose back end, by its two names
  {15, 10, 13},
  {18, 11, 11, "VTDFComposeWindowController", "deferroToolbarAllowedItemIdentifiers:"},
  {19, 11, 11, "VTDFComposeWindowController", "deferroToolbarDefaultItemIdentifiers:"},
  {20, 11, 11, "VTDFComposeWindowController", "deferroToolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:"},
  {21, 11, 11, "VTDFComposeViewController", "deferroValidateToolbarItem:"},
  {22, 11, 11},  // the queue's own failed-delivery handler
  {23, 11, 11, "VTDFComposeViewController", "send_deferro:"},
  {25,  5, 13, "VTDFMailDocumentEditor", "deferroToolbarAllowedItemIdentifiers:"},
  {26,  5, 13, "VTDFMailDocumentEditor", "deferroToolbarDefaultItemIdentifiers:"},
  {27,  5, 13, "VTDFMailDocumentEditor", "deferroToolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:"},
  {28,  5, 13, "VTDFMailDocumentEditor", "deferroValidateToolbarItem:"},
  {29,  5,  8},  // the compose editor's, with a store argument
  {30,  9, 13},  // the compose editor's, without one
  {31,  5, 13, "VTDFMailDocumentEditor", "send_deferro:"},
  {32,  5, 13},
  {33,  5, 13},
};
// clang-format on

// `donors`: the steps whose donor the start found.
bool isHookedToday(int step, int release, const std::set<int>& donors) {
  for (const Hooking& h : hookedToday)
    if (h.step == step && release >= h.first && release <= h.last)
      return !h.donorClass || donors.count(step);
  return false;
}

bool hasDonorMethod(const Hooking& h) {
  Class donor = rt::lookUpClass(h.donorClass);
  return donor && rt::ownMethod(donor, rt::selRegisterName(h.donorSelector));
}

std::string name(const Hooked& h) {
  return std::string(h.classSide ? "+" : "-") + "[" + h.cls + " " + h.selector + "]";
}

std::vector<Hooked> exchangesOn(int release) {
  auto [e1, e2] = composeEditors(release);
  std::vector<Hooked> found;
  for (const Exchange& e : exchanges) {
    if (release < e.first || release > e.last || (e.notOn11 && release == 11)) continue;
    Hooked h = e.method;
    if (std::string(h.cls) == "E1") h.cls = e1;
    if (std::string(h.cls) == "E2") h.cls = e2;
    found.push_back(h);
  }
  return found;
}

// ---- the child: one start, reported on standard output ----

constexpr const char* caseVariable = "DEFERRO_STARTUP_CASE";
// The version a previous start recorded in the defaults; unset for a first start.
constexpr const char* storedVersionVariable = "DEFERRO_STARTUP_STORED_VERSION";

std::string preferencesFile(const TemporaryFolder& home) {
  return home.path("Library/Preferences/com.example.mail.plist");
}

// Laid out as no writer of this platform lays it out, so a rewrite shows.
std::string storedDefaults(const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
         "<dict><key>VTDFDeferroVersion</key>   <string>" +
         version + "</string></dict>\n</plist>\n";
}

// "RELEASE", "RELEASE without CLASS" or "RELEASE without CLASS [+|-]SELECTOR".
host::HostProfile profileFor(const std::string& text) {
  std::istringstream in(text);
  int release = 0;
  std::string without, cls, selector;
  in >> release >> without >> cls >> selector;
  const host::HostProfile& profile = *host::hostProfile(release);
  if (cls.empty()) return profile;
  if (selector.empty()) return profile.withoutClass(cls);
  return profile.withoutMethod({cls, selector.substr(1), selector[0] == '+'});
}

bool runsPluginCode(const Hooked& h) {
  Class cls =
      std::string(h.cls) == "NSBundle" ? rt::lookUpClass("NSBundle") : host::hostClass(h.cls);
  if (!cls) return false;
  // The class's own method: one inherited from a base is reported for the base.
  rt::Method* method =
      rt::ownMethod(h.classSide ? rt::metaclassOf(cls) : cls, rt::selRegisterName(h.selector));
  if (!method) return false;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(rt::implementationOf(method)->fn), &info)) return false;
  return info.dli_fname && fs::path(info.dli_fname).filename() == "Deferro";
}

void reportOneStart(const char* text) {
  testing_support::ExpectFaults faults;
  static const host::HostProfile profile = profileFor(text);
  testing_support::StartupHome startupHome;
  const TemporaryFolder& home = startupHome.home;
  const double start = startupHome.start;
  const char* storedVersion = std::getenv(storedVersionVariable);
  if (storedVersion) {
    fs::create_directories(home.path("Library/Preferences"));
    std::ofstream(preferencesFile(home)) << storedDefaults(storedVersion);
  }

  host::startHost(profile, startupHome.home.root());
  auto alerts = testing_support::dismissAlerts(start);
  if (storedVersion) {
    bool rewritten = FileContents::read(preferencesFile(home)) != storedDefaults(storedVersion);
    std::printf("@@defaults %s\n", rewritten ? "rewritten" : "untouched");
  }
  std::printf("@@version %s\n", toUTF8(sel::stringForKey(NSUserDefaults::standardUserDefaults(),
                                                         "VTDFDeferroVersion"_ns))
                                    .c_str());
  // Every place a hook could have gone, the compose steps on both editor classes.
  for (const Exchange& e : exchanges) {
    std::vector<const char*> classes = {e.method.cls};
    if (e.notOn11) classes = {"MailDocumentEditor", "DocumentEditor"};
    for (const char* cls : classes) {
      Hooked h = e.method;
      h.cls = cls;
      if (runsPluginCode(h)) std::printf("@@hooked %s\n", name(h).c_str());
    }
  }
  for (const Hooking& h : hookedToday)
    if (h.donorClass && hasDonorMethod(h)) std::printf("@@donor %d\n", h.step);
  NSRunLoop::current()->runUntil(start + 45, "kCFRunLoopDefaultMode");
  for (const std::string& line : SystemLog::shared().lines())
    std::printf("@@log %s\n", line.c_str());
  for (const std::string& line : faults.lines()) std::printf("@@fault %s\n", line.c_str());
  for (const auto& alert : *alerts)
    std::printf("@@alert %g %s\n", alert.after, alert.button.c_str());
  NSApplication::shared()->setDriver(nullptr);
  std::fflush(stdout);
}

// The child's one test exists only in a child.
class ChildStart : public testing::Test {
 public:
  explicit ChildStart(const char* text) : text_(text) {}
  void TestBody() override { reportOneStart(text_); }

 private:
  const char* text_;
};

const bool childRegistered = [] {
  const char* text = std::getenv(caseVariable);
  if (!text) return false;
  testing::RegisterTest("ProfileStartupChild", "Report", nullptr, nullptr, __FILE__, __LINE__,
                        [text]() -> testing::Test* { return new ChildStart(text); });
  return true;
}();

// ---- the parent: cases, children, and what each must have found ----

struct Report {
  std::vector<std::string> hooked;
  std::map<std::string, int> log;  // line → count
  std::vector<std::string> faults;
  std::string defaults;             // whether start-up rewrote the stored defaults
  std::string version;              // the version recorded after start-up
  std::vector<std::string> alerts;  // "SECONDS BUTTON": when each alert came, how it was ended
  std::set<int> donors;             // the steps whose donor the plug-in has
  int status = -1;
};

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

Child spawnChild(const std::string& startCase, const char* storedVersion = nullptr) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(caseVariable) + "=" + startCase);
  if (storedVersion) env.push_back(std::string(storedVersionVariable) + "=" + storedVersion);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=ProfileStartupChild.Report";
  char* argv[] = {self.data(), filter.data(), nullptr};
  Child child;
  if (posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  child.out = ::fdopen(pipeEnds[0], "r");
  return child;
}

Report collect(Child child) {
  Report report;
  if (child.pid < 0 || !child.out) return report;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, child.out)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("@@hooked ", 0) == 0) report.hooked.push_back(line.substr(9));
    if (line.rfind("@@log ", 0) == 0) ++report.log[line.substr(6)];
    if (line.rfind("@@fault ", 0) == 0) report.faults.push_back(line.substr(8));
    if (line.rfind("@@defaults ", 0) == 0) report.defaults = line.substr(11);
    if (line.rfind("@@version ", 0) == 0) report.version = line.substr(10);
    if (line.rfind("@@alert ", 0) == 0) report.alerts.push_back(line.substr(8));
    if (line.rfind("@@donor ", 0) == 0) report.donors.insert(std::stoi(line.substr(8)));
  }
  std::fclose(child.out);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  report.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return report;
}

// Starts every case at once and waits for all.
std::vector<Report> startAll(const std::vector<std::string>& cases) {
  std::vector<Child> children;
  for (const auto& c : cases) children.push_back(spawnChild(c));
  std::vector<Report> reports;
  for (const auto& child : children) reports.push_back(collect(child));
  return reports;
}

struct Expected {
  std::vector<std::string> hooked;
  std::map<std::string, int> warnings;
};

std::string swizzleWarning(const Hooked& h) {
  return std::string("WARNING: Could not swizzle method ") + h.selector;
}

// What start-up on `release` gives when the host lacks `missingClass` (all its steps skipped,
// its lookups warned about) or `missingMethod` (that exchange warns instead of hooking).
Expected expectedOn(int release, const Report& report, const std::string& missingClass = "",
                    const std::string& missingMethod = "") {
  Expected expected;
  // The donor goes to E1 only; E2 reaches it by deriving from E1 (10.7), so without E1 the
  // donor's methods are nowhere for E2's exchanges to find.
  auto [e1, e2] = composeEditors(release);
  bool donorMissing = missingClass == e1;
  for (const Hooked& h : exchangesOn(release)) {
    if (h.cls == missingClass) continue;
    bool donorFound = !(donorMissing && h.cls == std::string(e2));
    if (isHookedToday(h.step, release, report.donors) && donorFound && name(h) != missingMethod)
      expected.hooked.push_back(name(h));
    else
      ++expected.warnings[swizzleWarning(h)];
  }
  std::sort(expected.hooked.begin(), expected.hooked.end());
  return expected;
}

std::map<std::string, int> warningsIn(const Report& report) {
  std::map<std::string, int> warnings;
  for (const auto& [line, count] : report.log)
    if (line.rfind("WARNING: ", 0) == 0) warnings[line] = count;
  return warnings;
}

int count(const Report& report, const std::string& line) {
  auto found = report.log.find(line);
  return found == report.log.end() ? 0 : found->second;
}

// What every start must have done, whatever it lacked: loaded, and the delivery queue passing at
// the start and, through the queue timer, at 20 and 40 seconds, unless the host has no queue.
void expectCompleted(const Report& report, bool hasQueue = true) {
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.faults, std::vector<std::string>{});
  EXPECT_EQ(count(report, "Loaded Bundle Deferro"), 1);
  // The welcome's offer of a sibling at 5 s, the update check's alert at 10 s.
  EXPECT_EQ(report.alerts, (std::vector<std::string>{"5 Not now", "10 Cancel"}));
  EXPECT_EQ(count(report,
                  "[VTDeferroPluginDelegate checkForUpdate] Macro(MPTLaunchCommandForBundle): "
                  "ERROR in MPTLaunchCommandForBundle() Macro: MailPluginTool application "
                  "wasn't found anywhere"),
            1);
  EXPECT_EQ(count(report, "Delivery queue: pass 3 over the Outbox"), hasQueue ? 1 : 0);
  EXPECT_EQ(count(report, "Delivery queue: pass 4 over the Outbox"), 0);
}

void expectFound(const Report& report, const Expected& expected) {
  auto hooked = report.hooked;
  std::sort(hooked.begin(), hooked.end());
  EXPECT_EQ(hooked, expected.hooked);
  EXPECT_EQ(warningsIn(report), expected.warnings);
}

}  // namespace

// Every release hooks what the hook table gives it and warns, once each, about the rest; 10.5
// and 10.6 start as 10.8, 10.12 and 10.13 as 10.10.
TEST(ProfileStartup, EveryReleaseHooksItsStepsAndWarnsAboutTheRest) {
  std::vector<std::string> cases;
  for (int release = host::oldestRelease; release <= host::newestRelease; ++release)
    cases.push_back(std::to_string(release));
  auto reports = startAll(cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("10." + cases[i]);
    int release = std::stoi(cases[i]);
    expectCompleted(reports[i]);
    expectFound(reports[i], expectedOn(release, reports[i]));
  }
  auto asReleased = [&](int release) { return reports[release - host::oldestRelease]; };
  EXPECT_EQ(asReleased(5).hooked, asReleased(8).hooked);
  EXPECT_EQ(warningsIn(asReleased(5)), warningsIn(asReleased(8)));
  EXPECT_EQ(asReleased(13).hooked, asReleased(10).hooked);
  EXPECT_EQ(warningsIn(asReleased(13)), warningsIn(asReleased(10)));
}

// A host without one of the classes the hook table names starts all the same: the class's
// steps are skipped with a lookup warning at each, and every other step is installed.
TEST(ProfileStartup, AHostWithoutAHookedClassStartsWithEveryOtherStep) {
  struct Row {
    int release;
    const char* cls;
    int lookups;  // how often start-up asks for the class
  };
  const Row rows[] = {
      {10, "MailApp", 2},
      {10, "DeliveryQueue", 3},
      {11, "DeliveryQueue", 4},
      {10, "ComposeBackEnd", 3},
      {8, "MessageHeaderView", 2},
      {9, "HeaderViewController", 2},
      {9, "RichTableCellView", 2},
      {10, "MessageListObjectProxy", 2},
      {11, "ComposeWindowController", 4},
      {11, "ComposeViewController", 3},
      {8, "MailDocumentEditor", 8},
      {7, "MailDocumentEditor", 3},
      {7, "DocumentEditor", 5},
      {10, "DocumentEditor", 8},
  };
  std::vector<std::string> cases;
  for (const Row& row : rows) cases.push_back(std::to_string(row.release) + " without " + row.cls);
  auto reports = startAll(cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i]);
    expectCompleted(reports[i], std::string(rows[i].cls) != "DeliveryQueue");
    Expected expected = expectedOn(rows[i].release, reports[i], rows[i].cls);
    expected.warnings[std::string("WARNING: Could not find a class for ") + rows[i].cls] =
        rows[i].lookups;
    expectFound(reports[i], expected);
  }
}

// A host whose class lacks one hooked method: that exchange warns once, the others stand.
TEST(ProfileStartup, AHostWithoutAHookedMethodStartsWithEveryOtherStep) {
  std::vector<std::string> cases;
  std::vector<std::pair<int, Hooked>> dropped;
  for (int release : {8, 9, 10, 11, 7}) {
    for (const Hooked& h : exchangesOn(release)) {
      if (std::string(h.cls) == "NSBundle") continue;  // the platform's own class
      cases.push_back(std::to_string(release) + " without " + h.cls + " " +
                      (h.classSide ? "+" : "-") + h.selector);
      dropped.emplace_back(release, h);
    }
  }
  auto reports = startAll(cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i]);
    expectCompleted(reports[i]);
    auto [release, h] = dropped[i];
    expectFound(reports[i], expectedOn(release, reports[i], "", name(h)));
  }
}

// The bundle's version is recorded at start, and written only when it differs from the one a
// previous start recorded.
TEST(ProfileStartup, TheVersionIsRecordedOnlyWhenItChanged) {
  struct Row {
    const char* stored;
    const char* defaults;
  };
  const Row rows[] = {{"1", "untouched"}, {"0.9", "rewritten"}, {"", "rewritten"}};
  std::vector<Child> children;
  for (const Row& row : rows) children.push_back(spawnChild("10", row.stored));
  children.push_back(spawnChild("10"));
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("stored \"") + row.stored + "\"");
    Report report = collect(children.front());
    children.erase(children.begin());
    EXPECT_EQ(report.defaults, row.defaults);
    EXPECT_EQ(report.version, "1");
  }
  EXPECT_EQ(collect(children.front()).version, "1");
}
