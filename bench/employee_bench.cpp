// Employee list figures in files/s: tevqKesaPersListTabImpl::init over a
// period of 1,000 and 5,000 enciphered employee files with 10 % new
// calculations (their main row found by hash), beside personalParse of the
// same files alone (the reader's figure).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ke_bench_gui.h"
#include "ke_bench_period.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaSpool.h"

namespace {

// A period folder of the given size with the list of its files, which both benchmarks count: 1,000
// employees give 1,100 files, 5,000 give 5,500.
struct Period {
  keFakeKesa kesa;
  std::vector<std::string> files;

  explicit Period(int employees) {
    keBenchPeriodGlobals();
    // The current period must be the one written below, since currentZrDir() supplies the folder
    // for the file names.
    kesa.setCurrent(100, 2025, 2);
    KeFixtureCompany company(100, "Bench GmbH");
    for (int i = 1; i <= employees; ++i) company.addEmployee(i, "Muster", "Max");
    KeFixtureStack st;
    if (company.writePeriod(*kesa.spool(), 2025, 2, st) != 0) abort();
    const std::string dir = kesa.currentZrDir();
    for (int i = 1; i <= employees; ++i) {
      files.push_back(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, i, 0, 0, dir.c_str()));
      // Only every tenth employee goes on to get a second file, a new calculation for 01/2025 kept
      // in the folder of 02/2025.
      if (i % 10 != 0) continue;
      const std::string path =
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL_NEU, i, 1, 2025, dir.c_str());
      // Numbers start at 1 and the vector at 0, so employee 10 is entry 9.
      if (savePersonalXML(company.employees()[i - 1], path.c_str(), 100, KE_PERSONAL_NEU_TYPE,
                          st) != 0)
        abort();
      files.push_back(path);
    }
  }
};

// The list object is made once and init() runs on it again and again, so later passes also replace
// the rows of the pass before. A skipped file fails the run, as the rate counts every file as
// read.
void BM_ListInit(benchmark::State &state) {
  Period &p = keBenchPeriod<Period>(static_cast<int>(state.range(0)));
  tevqKesaPersListTabImpl list(nullptr, &p.kesa);
  for (auto _ : state) {
    if (list.init(0) != 0 || !list.skipped().empty()) {
      state.SkipWithError("init");
      break;
    }
  }
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(p.files.size() * state.iterations()), benchmark::Counter::kIsRate);
}

// Takes the same period type and sizes as BM_ListInit, so that the two rates can be set side by
// side.
void BM_PersonalParse(benchmark::State &state) { keBenchParsePeriod<Period>(state); }

BENCHMARK(BM_ListInit)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonalParse)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
