// A bundle's localized-string lookup, as a nib walk makes it for every text, against its
// baseline: the table lookup and the string it hands out, without choosing the language folder.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/StringsTable.h"

namespace {

namespace fs = std::filesystem;

// The keys run from "Text number 0" to "Text number 199", and the same text fills the bundle's
// files, the baseline's table and the parse benchmark, so all three work on equal data.
std::string tableText() {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text +=
        "\"Text number " + std::to_string(i) + "\" = \"Text Nummer " + std::to_string(i) + "\";\n";
  return text;
}

struct Fixture {
  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "deferro-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so afterwards pattern itself holds the
    // name of the new folder.
    root = ::mkdtemp(pattern.data()) ? pattern : "";
    for (const char* language : {"en", "de", "fr"}) {
      fs::path folder = fs::path(root) / "Bench.mailbundle/Contents/Resources" /
                        (std::string(language) + ".lproj");
      fs::create_directories(folder);
      // The temporary stream closes at the end of this statement, so each file is complete before
      // the bundle is opened below.
      std::ofstream(folder / "DeferroDialog.strings") << tableText();
    }
    ProcessSettings::setPreferredLanguages({"de", "en"});
    bundle = NSBundle::bundleWithPath(root + "/Bench.mailbundle");
    table = *StringsTable::parse(tableText());
  }
  ~Fixture() {
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the destructor.
    fs::remove_all(root, ignored);
  }
  std::string root;
  NSBundle* bundle = nullptr;
  std::optional<StringsTable> table;
};

// Built on the first call, which both lookup benchmarks make before their loops, so writing the
// files and parsing the table stay out of the timings.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// 120 lies within the 0 to 199 that tableText writes, so the baseline's find succeeds and its time
// includes making the string "Text Nummer 120".
NSString* const key = NSString::makeImmortal("Text number 120");

void BM_BundleLocalizedString(benchmark::State& state) {
  NSBundle* bundle = fixture().bundle;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    benchmark::DoNotOptimize(
        sel::localizedStringForKey_value_table(bundle, key, key, "DeferroDialog"_ns));
  }
}
BENCHMARK(BM_BundleLocalizedString);

void BM_BaselineTableLookup(benchmark::State& state) {
  const StringsTable& table = *fixture().table;
  for (auto _ : state) {
    rt::AutoreleasePool pool;
    const std::u16string* found = table.find(key->utf16());
    benchmark::DoNotOptimize(found ? NSString::make(*found).leak() : nullptr);
  }
}
BENCHMARK(BM_BaselineTableLookup);

void BM_ParseTable(benchmark::State& state) {
  std::string text = tableText();
  for (auto _ : state) benchmark::DoNotOptimize(StringsTable::parse(text));
  // Iterations times the size of the text, from which the library reports a parsing rate in bytes
  // per second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTable);

}  // namespace

BENCHMARK_MAIN();
