// Date wizard figures: planning an exit date 30.06.2025 for one employee in
// period 08/2025 (two new calculations) and carrying it out (two new
// calculations with their base files made, the dates patched), in a period
// folder of 5,000 enciphered employees; beside one listing of that folder
// (the scan both steps make at least once).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_bench_gui.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "tev_estack.h"
#include "tevqKesaPersDatPerform.h"
#include "tevqKesaPersDatPlan.h"
#include "tevqKesaPersDatView.h"
#include "tevqKesaSpool.h"

namespace {

constexpr int kBenchEmployees = 5000;

// The view without an employee window to save.
class BenchDatView : public tevqKesaPersDatSpoolView {
 public:
  using tevqKesaPersDatSpoolView::tevqKesaPersDatSpoolView;
  int saveWindow(tev_el_estack *) override { return 0; }
};

struct BenchDatFolder {
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  BenchDatFolder() {
    globals.addCompanyKey(100, "Bench GmbH");
    kesa.setCurrent(100, 2025, 8);
    KeFixtureCompany company(100, "Bench GmbH");
    company.addEmployee(1, "Muster", "Max");
    KeFixtureStack st;
    for (int mo = 1; mo <= 7; ++mo)
      if (company.writePeriod(*kesa.spool(), 2025, mo, st) != 0) abort();
    for (int i = 2; i <= kBenchEmployees; ++i) company.addEmployee(i, "Muster", "Max");
    if (company.writePeriod(*kesa.spool(), 2025, 8, st) != 0) abort();
    if (kesa.spool()->sync() != 0) abort();
  }
};

BenchDatFolder &benchFolder() {
  static BenchDatFolder f;
  return f;
}

void BM_DatWizardPlanAndPerform(benchmark::State &state) {
  BenchDatFolder &f = benchFolder();
  BenchDatView view(&f.kesa);
  tev_el_estack *st = tev_err_new();
  const std::string dir = f.kesa.currentZrDir();
  for (auto _ : state) {
    tevqKesaPersDatPlan plan(&view, 1, false);
    bool created = false;
    tevqKesaPersDatPerform run(&view, 1, [](const char *) {}, [](const char *) {});
    if (plan.setDatOrig("01.01.2020", "", st) != 0 ||
        plan.generateToDo("01.01.2020", "30.06.2025", st) != 0 || plan.n_todo() != 3 ||
        run.performToDo(plan.toDo(), &created, st) != 0) {
      state.SkipWithError("plan or perform");
      break;
    }
    state.PauseTiming();
    for (int mo : {6, 7})
      for (int kind : {SPOOL_FT_PERSONAL_NEU, SPOOL_FT_PERSONAL_BASE})
        std::filesystem::remove(tevqKesaSpool::fileName(kind, 1, mo, 2025, dir.c_str()));
    state.ResumeTiming();
  }
  tev_err_free(st);
}

void BM_ListPeriodFolder(benchmark::State &state) {
  BenchDatFolder &f = benchFolder();
  std::vector<std::string> names;
  for (auto _ : state) {
    names.clear();
    if (tevqKesaSpool::listFiles(f.kesa.currentZrDir(), &names) != 0) {
      state.SkipWithError("list");
      break;
    }
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["files"] = static_cast<double>(names.size());
}

BENCHMARK(BM_DatWizardPlanAndPerform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPeriodFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
