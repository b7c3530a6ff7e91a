// The plug-in's date labels against the host's own work that they decorate, in one process on
// the real host classes: a row of the message list (10.9's row cell, 10.10's list object) and
// the viewer header's fill on 10.9, each once through the host's own method and once through the
// hook, which calls that method and then decorates. Each pass takes the next of 1,000 messages of
// the host's own store, as scrolling a list or stepping through a mailbox does: they wait in the
// Outbox for different times on different days (a few of them today), with different subjects,
// so every hooked call decorates and nothing is served twice in a row. A redisplay of one
// message is a row of its own. Goals, as ratios to the host's row beside each: the row cell, the
// list object and the redisplay at most 1.5, the header fill at most 2.5 (scripts/bench.sh prints
// them). Run with --benchmark_repetitions=7 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "host/classes/HostClassBuilder.h"
#include "host/classes/HostClasses.h"
#include "host/classes/MailSelectors.h"
#include "host/store/MailStore.h"
#include "host/store/MessageParsing.h"
#include "host/viewer/HeaderViewController.h"
#include "host/viewer/MessageListObjectProxy.h"
#include "host/viewer/RichTableCellView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/NSObject.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/display/VTDFHeaderViewController.h"
#include "plugin/display/VTDFMessageListObjectProxy.h"
#include "plugin/display/VTDFRichTableCellView.h"
#include "plugin/scheduling/NSString+VTAdditions.h"

namespace {

constexpr std::size_t messageCount = 1000;

// 10.9's classes, 10.10's list object beside them (it is made through its own definition, which
// needs nothing of its release but the profile row), and the hooks installed as the bootstrap
// installs them.
struct Scene {
  std::filesystem::path home;
  std::vector<rt::Ref<host::Message>> messages;
  std::vector<rt::Ref<host::MessageListObjectProxy>> proxies;  // the list makes one per row
  rt::Ref<host::RichTableCellView> cell;                       // a table reuses its cell views
  rt::Ref<host::HeaderViewController> controller;

  Scene() {
    ProcessSettings::setDefaultTimeZoneName("Europe/Berlin");
    ProcessSettings::setCurrentLocaleIdentifier("en_US");
    const double now = 454852800;  // 1 June 2015, 12:00 UTC
    ProcessSettings::useVirtualClock(now);
    SystemVersion::setMinor(9);
    host::defineHostClasses(*host::hostProfile(9));
    const host::HostProfile& newer = *host::hostProfile(10);
    const std::string proxyName = "MessageListObjectProxy";
    Class proxyClass = host::hostClassDefiner(proxyName)(
        {newer, *newer.classNamed(proxyName), proxyName, NSObject::classObject()});

    install("VTDFRichTableCellView", host::RichTableCellView::classObject(),
            sel::setObjectValueHook);
    install("VTDFMessageListObjectProxy", proxyClass, sel::dateStringHook);
    install("VTDFHeaderViewController", host::HeaderViewController::classObject(),
            sel::setRepresentedObjectHook);

    std::string pattern =
        (std::filesystem::temp_directory_path() / "deferro-display-XXXXXX").string();
    home = ::mkdtemp(pattern.data());
    NSUserDefaults::configure(home.string(), "com.example.mail");
    host::MailStore::setShared(host::MailStore::open(home.string()).value());
    // Due from an hour ahead on, 4,337 seconds apart: every minute of the day comes round, the
    // first few are today, the last fifty days ahead.
    for (std::size_t i = 0; i < messageCount; ++i) {
      const double due = now + 3600 + 4337.0 * static_cast<double>(i);
      std::string date = host::headerDateText(due + Clock::referenceDateFrom1970, 7200);
      std::string bytes =
          "From: Ann Example <ann@example.com>\r\nTo: Ben Example "
          "<ben@example.com>\r\nSubject: Minutes " +
          std::to_string(i) + "\r\nDate: " + date + "\r\nDeferroDate: " + date +
          "\r\n\r\nThe minutes.\r\n";
      messages.push_back(
          host::MailStore::shared()->importMessage(bytes, host::MailboxKind::outbox).value());
      proxies.push_back(rt::make<host::MessageListObjectProxy>(proxyClass, sel::initWithMessage,
                                                               messages.back().get()));
    }
    cell = rt::make<host::RichTableCellView>(host::RichTableCellView::classObject(),
                                             sel::initWithFrame, host::richTableCellFrame);
    controller = rt::make<host::HeaderViewController>(host::HeaderViewController::classObject());
  }

  ~Scene() { std::filesystem::remove_all(home); }

  template <class Hook>
  static void install(const char* donor, Class host, Hook hook) {
    sel::vtdfAddAsCategoryToClass(rt::lookUpClass(donor), host);
    VTDFSwizzleHook(host, hook, NO);
  }
};

Scene& scene() {
  static Scene made;
  return made;
}

}  // namespace

// The index of each pass's message, going round the 1,000.
class Rows {
 public:
  std::size_t next() { return at_ = at_ + 1 == messageCount ? 0 : at_ + 1; }

 private:
  std::size_t at_ = messageCount - 1;
};

// After the exchange the donor selector runs the host's own method.
static void BM_ListRowCell_Host(benchmark::State& state) {
  Scene& s = scene();
  Rows rows;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setObjectValueHook.donor(s.cell, s.messages[rows.next()]);
  }
}
BENCHMARK(BM_ListRowCell_Host);

static void BM_ListRowCell_Decorated(benchmark::State& state) {
  Scene& s = scene();
  Rows rows;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setObjectValue(s.cell, s.messages[rows.next()]);
  }
}
BENCHMARK(BM_ListRowCell_Decorated);

static void BM_ListRowProxy_Host(benchmark::State& state) {
  Scene& s = scene();
  Rows rows;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(sel::dateStringHook.donor(s.proxies[rows.next()]));
  }
}
BENCHMARK(BM_ListRowProxy_Host);

static void BM_ListRowProxy_Decorated(benchmark::State& state) {
  Scene& s = scene();
  Rows rows;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(sel::dateString(s.proxies[rows.next()]));
  }
}
BENCHMARK(BM_ListRowProxy_Decorated);

static void BM_HeaderFill_Host(benchmark::State& state) {
  Scene& s = scene();
  Rows rows;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setRepresentedObjectHook.donor(s.controller, s.messages[rows.next()]);
  }
}
BENCHMARK(BM_HeaderFill_Host);

static void BM_HeaderFill_Decorated(benchmark::State& state) {
  Scene& s = scene();
  Rows rows;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setRepresentedObject(s.controller, s.messages[rows.next()]);
  }
}
BENCHMARK(BM_HeaderFill_Decorated);

// The viewer showing one message again, as after a window comes to the front.
static void BM_HeaderRedisplay_Host(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setRepresentedObjectHook.donor(s.controller, s.messages.front());
  }
}
BENCHMARK(BM_HeaderRedisplay_Host);

static void BM_HeaderRedisplay_Decorated(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setRepresentedObject(s.controller, s.messages.front());
  }
}
BENCHMARK(BM_HeaderRedisplay_Decorated);

BENCHMARK_MAIN();
