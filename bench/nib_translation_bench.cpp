// What translating a nib at load costs: instantiating the test dialog and walking it with its
// German table, against instantiating it alone (the platform's load), and reading the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/appkit/NSNib.h"
#include "platform/appkit/NibDescription.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/NSObject.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

namespace {

const std::filesystem::path bundlePath =
    std::filesystem::path(__FILE__).parent_path() / "../tests/plugin/fixtures/NibStrings.bundle";

rt::Ref<NSNib> dialogNib() {
  auto url = NSURL::fileURL((bundlePath / "TestDialog.nib").string());
  return rt::make<NSNib>(sel::initWithContentsOfURL, url);
}

id instantiate(id nib) {
  id topLevel = nil;
  sel::instantiateNibWithOwner_topLevelObjects(nib, nil, &topLevel);
  return topLevel;
}

void BM_ReadNibFile(benchmark::State& state) {
  std::ifstream file(bundlePath / "TestDialog.nib");
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string xml = bytes.str(), error;
  for (auto _ : state) benchmark::DoNotOptimize(nib::NibDescription::read(xml, error));
}
BENCHMARK(BM_ReadNibFile);

// Baseline: the platform's load of the same nib, without a walk.
void BM_InstantiateNib(benchmark::State& state) {
  auto nib = dialogNib();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(instantiate(nib));
  }
}
BENCHMARK(BM_InstantiateNib);

void BM_InstantiateAndTranslateNib(benchmark::State& state) {
  ProcessSettings::setPreferredLanguages({"de"});
  VTDFSetLocalizationBundle(NSBundle::bundleWithPath(bundlePath.string()));
  auto nib = dialogNib();
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    sel::_vtdflocalizeStringsInObject_table(NSBundle::classObject(), instantiate(nib),
                                            "TestDialog"_ns);
  }
  VTDFSetLocalizationBundle(nil);
}
BENCHMARK(BM_InstantiateAndTranslateNib);

}  // namespace

BENCHMARK_MAIN();
