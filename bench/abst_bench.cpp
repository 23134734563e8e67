// Sum reconciliation figures in employees/s: collectVal over a period of
// 2,000 enciphered employee files with 30 entries each (25 movements, 5
// fixed wage types), beside personalParse of the same files alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaSpool.h"
#include "tevq_kesa_abst_val.h"

namespace {

// Times the sum reconciliation over one generated period and, as a reference, the bare parsing of
// its files. The period is built once: a company record with its wage types, then one saved file
// per employee, whose path is kept. Both benchmarks share that period through abstBenchPeriod, one
// going through the kesa object and the other through the list of paths, and both report employees
// per second.
constexpr int kAbstBenchFkn = 100;
constexpr int kAbstBenchEmployees = 2000;

// The globals are declared before kesa, which is given them, so they are destroyed after it.
struct AbstBenchPeriod {
  KeFixtureGlobals g;
  keFakeKesa kesa;
  l_xml2_el_firma *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  std::vector<std::string> files;

  AbstBenchPeriod() {
    g.addCompanyKey(kAbstBenchFkn, "Bench GmbH");
    kesa.setGlobals(g.globals());
    kesa.setCurrent(kAbstBenchFkn, 2025, 2);
    kesa.setCurrentFirma(firma);
    // Wage types 100 to 129 cover what the employees use: 100 to 104 as fixed ones, 105 to 129 in
    // the movements.
    for (int la = 100; la < 130; ++la) {
      auto *f = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
      ke_fixture_set(&f->la, std::to_string(la).c_str());
      ke_fixture_set(&f->attr_val, "0");
      tev_xml2_el_list_append(&firma->la_list, f);
    }
    const std::string dir = kesa.currentZrDir();
    std::filesystem::create_directories(dir);
    KeFixtureStack st;
    for (int i = 1; i <= kAbstBenchEmployees; ++i) {
      auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
      ke_fixture_set(&p->pnr, std::to_string(i).c_str());
      for (int k = 0; k < 5; ++k)
        ke_fixture_add_la2(p, std::to_string(100 + k).c_str(), "1000.00", nullptr, nullptr);
      for (int k = 0; k < 25; ++k) {
        auto *u =
            static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
        // k = 0 gives 105 and k = 24 gives 129, so no wage type occurs twice in a file.
        ke_fixture_set(&u->la, std::to_string(105 + k).c_str());
        ke_fixture_set(&u->betrag, "12.50");
        // Odd k sets "8" and even k passes null, so 12 of the 25 movements carry a value here.
        ke_fixture_set(&u->std, k % 2 ? "8" : nullptr);
        tev_xml2_el_list_append(&p->ums_list, u);
      }
      const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, i, 0, 0, dir.c_str());
      if (savePersonalXML(p, path.c_str(), kAbstBenchFkn, nullptr, st) != 0) abort();
      // Just the path is needed from here on, so no more than one employee record is in memory at
      // a time.
      l_xml2_el_personal_free(p);
      files.push_back(path);
    }
  }
  ~AbstBenchPeriod() { l_xml2_el_firma_free(firma); }
};

AbstBenchPeriod &abstBenchPeriod() {
  // Built on the first call, which both benchmarks make before their timing loop, so writing the
  // files isn't measured.
  static AbstBenchPeriod p;
  return p;
}

void BM_AbstCollectVal(benchmark::State &state) {
  AbstBenchPeriod &p = abstBenchPeriod();
  KeFixtureStack st;
  tevqKesaAbstOptions o;
  o.compute = true;
  for (auto _ : state) {
    tevqKesaAbstSum *tree = nullptr;
    // A return of 0 without a tree counts as a failure too, since there would be no sums to
    // measure.
    if (collectVal(&p.kesa, o, &tree, st) != 0 || !tree) {
      state.SkipWithError("collectVal");
      break;
    }
    // Freeing the tree lies inside the loop and is part of the figure.
    abstSumListFree(tree);
  }
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(p.files.size() * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AbstPersonalParse(benchmark::State &state) {
  AbstBenchPeriod &p = abstBenchPeriod();
  KeFixtureStack st;
  for (auto _ : state) {
    for (const std::string &path : p.files) {
      ke_xml_personal *doc = personalParse(path.c_str(), kAbstBenchFkn, st);
      if (!doc) {
        state.SkipWithError("read");
        break;
      }
      ke_xml_personal_free(doc);
    }
  }
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(p.files.size() * state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_AbstCollectVal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbstPersonalParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
