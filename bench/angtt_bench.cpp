// The activity search's whole list: the activity-key file read into its
// record and every entry made a row of the list view, sorted by name. Beside
// it the floor: the same file through Expat alone, counting elements.
//
//   ke_angtt_bench [--benchmark_filter=...]
// Figure: time per file of 25,000 entries (ms).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_bench_expat.h"
#include "ke_bench_ratio.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_angtt.h"
#include "tevqKesaAngttSearchWizardList.h"
#include "tevqKesaListView.h"

namespace {

// Generates an activity-key file and measures three stages over it: reading plus filling the list,
// filling alone, and parsing alone. All three share one fixture, which writes the file into the
// fake home directory and then makes the page that owns the list view. The fixture is made on
// first use, when main has already created the application, and main deletes it before the
// application goes.
constexpr int kEntries = 25000;

struct AngttBenchFixture {
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  tevqKesaAngttSearchWizardList *page;
  std::string path;
  int64_t bytes = 0;
  AngttBenchFixture() {
    kesa.setGlobals(globals.globals());
    path = std::string(kesa.keHome()) + "/etc/" + KE_ANGTT_FILE;
    static const char *const words[] = {"Berufe in der", "Helfer in der", "Fachkräfte der",
                                        "Aufsicht in der", "Führung in der"};
    static const char *const fields[] = {"Buchhaltung", "Büro- und Sekretariatsarbeit",
                                         "Softwareentwicklung", "Lagerwirtschaft", "Gastronomie",
                                         "Kraftfahrzeugtechnik", "Pflege"};
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
           "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" MODULE=\"ke\" TYPE=\"KE_ANGTT\">\n<E_LIST>\n";
    for (int i = 0; i < kEntries; ++i) {
      char k[16];
      // Steps of 3 keep the keys distinct and at five digits: the first is 10000, the last 10000 +
      // 24999 * 3 = 84997.
      std::snprintf(k, sizeof k, "%05d", 10000 + i * 3);
      // The two tables give 35 combinations, and the number in brackets makes each name unique.
      // Entry 12 takes words[2] and fields[2]: "Fachkräfte der Softwareentwicklung (12)".
      out << "<E><K>" << k << "</K><N>" << words[i % 5] << ' ' << fields[(i / 5) % 7] << " ("
          << i << ")</N></E>\n";
    }
    out << "</E_LIST>\n</TEV_XML2_MAIN>\n";
    // Closing flushes the text, so that the size taken next covers the whole file.
    out.close();
    // Opened at the end, so the read position is the file's size in bytes, later used for the byte
    // rate.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    bytes = in.tellg();
    page = new tevqKesaAngttSearchWizardList(nullptr, &kesa);
  }
  ~AngttBenchFixture() { delete page; }
};

AngttBenchFixture *g_angtt = nullptr;  // made on first use, freed before the application

AngttBenchFixture &angttFixture() {
  if (!g_angtt) g_angtt = new AngttBenchFixture;
  return *g_angtt;
}

void BM_AngttLoadAndFill(benchmark::State &state) {
  AngttBenchFixture &f = angttFixture();
  Globals *g = f.kesa.globals();
  for (auto _ : state) {
    // Dropping the table makes initLv read the file again in each pass; the pointer is cleared so
    // that it doesn't refer to freed memory.
    ke_xml_angtt_free(g->angtt);
    g->angtt = nullptr;
    if (f.page->initLv(f.page->allView(), QString()) != 0) {
      state.SkipWithError("initLv fails");
      return;
    }
    benchmark::DoNotOptimize(f.page->allView()->topLevelItemCount());
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_AngttLoadAndFill)->Unit(benchmark::kMillisecond);

// The list alone: the table stays loaded.
void BM_AngttFillOnly(benchmark::State &state) {
  AngttBenchFixture &f = angttFixture();
  for (auto _ : state) {
    // The table isn't dropped here, so the gap to BM_AngttLoadAndFill is the cost of reading the
    // file.
    if (f.page->initLv(f.page->allView(), QString()) != 0) {
      state.SkipWithError("initLv fails");
      return;
    }
    benchmark::DoNotOptimize(f.page->allView()->topLevelItemCount());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_AngttFillOnly)->Unit(benchmark::kMillisecond);

void BM_AngttExpatOnly(benchmark::State &state) {
  AngttBenchFixture &f = angttFixture();
  // One 64 KiB buffer serves all passes, so its allocation stays out of the time.
  std::vector<char> buf(1 << 16);
  long elements = 0;
  for (auto _ : state) {
    const keBenchExpatResult r = keBenchExpatCount(f.path.c_str(), buf, &elements);
    if (r == keBenchExpatResult::kMissing) {
      state.SkipWithError("missing file");
      return;
    }
    if (r == keBenchExpatResult::kBroken) state.SkipWithError("expat parse fails");
  }
  benchmark::DoNotOptimize(elements);
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_AngttExpatOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // Qt reads this variable when the application object is constructed, so it must be set before; a
  // platform chosen by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ke_bench::initialize(&argc, argv);
  ke_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Needs the results of both benchmarks, hence after the run.
  reporter.slower("BM_AngttLoadAndFill", "BM_AngttExpatOnly", 30.0);
  std::fflush(stdout);
  // Widgets must go while the application still exists. If a filter left the fixture unmade, the
  // pointer is null and the delete does nothing.
  delete g_angtt;
  benchmark::Shutdown();
  return 0;
}
