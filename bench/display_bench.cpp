// The plug-in's date labels against the host's own work that they decorate, in one process on
// the real host classes: a row of the message list (10.9's row cell, 10.10's list object) and
// the viewer header's fill on 10.9, each once through the host's own method and once through the
// hook, which calls that method and then decorates. The message, of the host's own store, waits
// in the Outbox for a time an hour ahead, so every hooked call decorates. Run with
// --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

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

// 10.9's classes, 10.10's list object beside them (it is made through its own definition, which
// needs nothing of its release but the profile row), and the hooks installed as the bootstrap
// installs them.
struct Scene {
  std::filesystem::path home;
  rt::Ref<host::Message> message;
  rt::Ref<host::RichTableCellView> cell;
  rt::Ref<host::MessageListObjectProxy> proxy;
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

    // A message of the host's own store, waiting in the Outbox for a time an hour ahead.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "deferro-display-XXXXXX").string();
    home = ::mkdtemp(pattern.data());
    NSUserDefaults::configure(home.string(), "com.example.mail");
    host::MailStore::setShared(host::MailStore::open(home.string()).value());
    std::string due = host::headerDateText(now + 3600 + Clock::referenceDateFrom1970, 7200);
    message = host::MailStore::shared()
                  ->importMessage(
                      "From: Ann Example <ann@example.com>\r\nTo: Ben Example "
                      "<ben@example.com>\r\nSubject: Minutes\r\nDate: " +
                          due + "\r\nDeferroDate: " + due + "\r\n\r\nThe minutes.\r\n",
                      host::MailboxKind::outbox)
                  .value();
    cell = rt::make<host::RichTableCellView>(host::RichTableCellView::classObject(),
                                             sel::initWithFrame, host::richTableCellFrame);
    proxy = rt::make<host::MessageListObjectProxy>(proxyClass, sel::initWithMessage, message.get());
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

// After the exchange the donor selector runs the host's own method.
static void BM_ListRowCell_Host(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setObjectValueHook.donor(s.cell, s.message);
  }
}
BENCHMARK(BM_ListRowCell_Host);

static void BM_ListRowCell_Decorated(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setObjectValue(s.cell, s.message);
  }
}
BENCHMARK(BM_ListRowCell_Decorated);

static void BM_ListRowProxy_Host(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(sel::dateStringHook.donor(s.proxy));
  }
}
BENCHMARK(BM_ListRowProxy_Host);

static void BM_ListRowProxy_Decorated(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(sel::dateString(s.proxy));
  }
}
BENCHMARK(BM_ListRowProxy_Decorated);

static void BM_HeaderFill_Host(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setRepresentedObjectHook.donor(s.controller, s.message);
  }
}
BENCHMARK(BM_HeaderFill_Host);

static void BM_HeaderFill_Decorated(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::setRepresentedObject(s.controller, s.message);
  }
}
BENCHMARK(BM_HeaderFill_Decorated);

BENCHMARK_MAIN();
