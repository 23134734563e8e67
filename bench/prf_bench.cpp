// Re-entry check figures in files/s (employee files of the period): the
// comparison of a period of 1,000 enciphered employees (20 wage entries and
// 2 reimbursements each) with its first entry, without a difference and with
// one difference in the last file, beside BM_PrfParseBoth, which only reads
// the files of both folders (the floor).
//
//   ke_prf_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_bench_gui.h"
#include "ke_bench_period.h"
#include "ke_bench_ratio.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaPrf.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Times the comparison of a period with its first entry, once for equal folders and once with a
// single changed employee, against merely parsing the files. The data is built once: each period
// folder is written, then copied to a folder with "_e" appended, and only afterwards is one file
// of 03/2025 replaced. The benchmarks select the period through setCurrent and share everything
// else. All three rates count 1,000 employees per iteration, so they can be set against each
// other.
constexpr int kPrfBenchFkn = 100;
constexpr int kPrfBenchEmployees = 1000;

// Builds one employee in memory; the caller frees it. Apart from number and name all records are
// alike, so two calls with the same arguments give equal content.
l_xml2_el_personal *prfBenchEmployee(int pnr, const char *name) {
  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ke_fixture_set(&p->pnr, std::to_string(pnr).c_str());
  ke_fixture_set(&p->name, name);
  ke_fixture_set(&p->vname, "Anna");
  for (int k = 0; k < 20; ++k) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    // Cycles through 200 to 206, so k = 0, 7 and 14 share 200, while the amounts run from 10 to 29
    // without repeating.
    ke_fixture_set(&u->la, std::to_string(200 + k % 7).c_str());
    ke_fixture_set(&u->betrag, std::to_string(10 + k).c_str());
    tev_xml2_el_list_append(&p->ums_list, u);
  }
  for (int k = 1; k <= 2; ++k) {
    auto *e = static_cast<l_xml2_el_personal_erst *>(l_xml2_el_personal_erst_new(nullptr, nullptr));
    ke_fixture_set(&e->seqnr, std::to_string(k).c_str());
    ke_fixture_set(&e->art, std::to_string(k).c_str());
    ke_fixture_set(&e->from, "01.02.2025");
    tev_xml2_el_list_append(&p->erst_list, e);
  }
  return p;
}

// Periods 02/2025 (equal to its first entry) and 03/2025 (the last employee
// differs) of one company, each with its "_e" folder.
struct PrfBenchData {
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  std::vector<std::string> files;  // both folders of 02/2025

  PrfBenchData() {
    g.addCompanyKey(kPrfBenchFkn, "Bench GmbH");
    kesa.setGlobals(g.globals());
    for (int mo : {2, 3}) {
      // The current period has to be set before currentZrDir is asked for its folder.
      kesa.setCurrent(kPrfBenchFkn, 2025, mo);
      const std::string dir = kesa.currentZrDir();
      fs::create_directories(dir);
      for (int i = 1; i <= kPrfBenchEmployees; ++i) {
        l_xml2_el_personal *p = prfBenchEmployee(i, "Meier");
        const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, i, 0, 0, dir.c_str());
        if (savePersonalXML(p, path.c_str(), kPrfBenchFkn, nullptr, st) != 0) abort();
        l_xml2_el_personal_free(p);
        // Only 02/2025 is collected, as the list for BM_PrfParseBoth.
        if (mo == 2) files.push_back(path);
      }
      // The copy must come before the change to the last employee below; a later copy would carry
      // the change too and leave no difference to find.
      fs::copy(dir, dir + "_e", fs::copy_options::recursive);
    }
    // The size is taken once before the loop, because the body appends to the same vector. 1,000
    // paths become 2,000: each file name is repeated under the folder name with "_e" added.
    for (size_t i = 0, n = files.size(); i < n; ++i)
      files.push_back(fs::path(files[i]).parent_path().string() + "_e/" +
                      fs::path(files[i]).filename().string());
    // Writes employee 1,000 again under another name, over the file in 03/2025 only. The "_e" copy
    // keeps "Meier", and 02/2025 stays equal to its copy.
    l_xml2_el_personal *p = prfBenchEmployee(kPrfBenchEmployees, "Meyer");
    kesa.setCurrent(kPrfBenchFkn, 2025, 3);
    const std::string last = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, kPrfBenchEmployees, 0, 0,
                                                     kesa.currentZrDir());
    if (savePersonalXML(p, last.c_str(), kPrfBenchFkn, nullptr, st) != 0) abort();
    l_xml2_el_personal_free(p);
  }
};

PrfBenchData &prfBenchData() {
  static PrfBenchData d;
  return d;
}

// Compares the period mo in each iteration and expects verified in r[1]: 1 for equal folders, 0
// for a difference.
void prfBenchCompare(benchmark::State &state, int mo, unsigned char verified) {
  PrfBenchData &d = prfBenchData();
  d.kesa.setCurrent(kPrfBenchFkn, 2025, mo);
  for (auto _ : state) {
    unsigned char r[3] = {};
    tevqKesaPrf prf(&d.kesa, 0, r, 0, 0, 0);
    // isValid is needed besides r[1]: the array starts as zeros, so a comparison that never took
    // place would look like a difference found.
    if (!prf.isValid() || r[1] != verified) {
      state.SkipWithError("comparison");
      break;
    }
  }
  // Counts the employees of one folder, not the 2,000 files of both. The flag multiplies the value
  // by the iterations and divides by the time.
  state.counters["files/s"] =
      benchmark::Counter(kPrfBenchEmployees, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PrfNoDifference(benchmark::State &state) { prfBenchCompare(state, 2, 1); }
void BM_PrfDifferenceInLastFile(benchmark::State &state) { prfBenchCompare(state, 3, 0); }

void BM_PrfParseBoth(benchmark::State &state) {
  PrfBenchData &d = prfBenchData();
  for (auto _ : state) {
    if (!keBenchParseAll(d.files, kPrfBenchFkn, d.st)) {
      state.SkipWithError("read");
      break;
    }
  }
  state.counters["files/s"] =
      benchmark::Counter(kPrfBenchEmployees, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_PrfNoDifference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrfDifferenceInLastFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrfParseBoth)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  keBenchGuiApp();
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_PrfNoDifference", "BM_PrfParseBoth", 2.0);
    r.slower("BM_PrfDifferenceInLastFile", "BM_PrfParseBoth", 2.0);
  });
}
