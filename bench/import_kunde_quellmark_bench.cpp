// The customer master-data import in rows per second: a customer file of
// 2,000 rows, each updating one of the 2,000 employees of the period (linked
// by personnel number), with the period written afresh before every run so
// each run finds the same files; beside reading and writing each employee
// file of the period once, which the import does at least.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ke_check_harness.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesaDataImpFilterKundeQuellmark.h"
#include "tevqKesaSpool.h"

namespace {

constexpr int kKqBenchEmployees = 2000;

struct KqBenchData {
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Bench GmbH"};
  KeCheckEnv env;
  std::string path;

  KqBenchData() {
    globals.addCompanyKey(100, "Bench GmbH");
    kesa.setCurrent(100, 2025, 3);
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentConst(const_cast<mx_const *>(env.constants(2025)));
    kesa.setModule("kunde_quellmark", true);
    ke_xml_set_text(&company.firma()->fl_sepa, "on");
    for (int pnr = 1; pnr <= kKqBenchEmployees; ++pnr) company.addEmployee(pnr, "Muster", "Max");
    writePeriod();
    path = kesa.dir().file("bench-kunde.csv");
    std::ofstream out(path, std::ios::binary);
    out << "persnr;kst;Nname;Vname;Geschlecht;Strasse;Plz;Ort;LSt_Klasse;KK_BGSchl;IBAN;BIC;"
           "LSt_KindFreibetr_Anz;LSt_IDNummer\n";
    for (int pnr = 1; pnr <= kKqBenchEmployees; ++pnr)
      out << pnr << ";K1;Neu;Anna;" << pnr % 2 << ";Weg 1;12345;Ort;1;1111;"
          << "DE02120300000000202051;BYLADEM1001;1,5;" << 10 + pnr << "\n";
  }
  void writePeriod() {
    KeFixtureStack st;
    if (company.writePeriod(*kesa.spool(), 2025, 3, st) != 0) abort();
  }
};

KqBenchData &kqBenchData() {
  static KqBenchData d;
  return d;
}

void BM_KundeQuellmarkImport(benchmark::State &state) {
  KqBenchData &d = kqBenchData();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    state.PauseTiming();
    d.writePeriod();
    tev_err_clear(st);
    state.ResumeTiming();
    tevqKesaDataImpFilterKundeQuellmark f(&d.kesa, st, nullptr);
    bool found = false;
    f.match(found, d.path.c_str());
    int changed = 0, created = 0, imported = 0;
    if (!found || f.process(changed, created, imported) != 0 || changed != kKqBenchEmployees) {
      state.SkipWithError("import");
      break;
    }
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kKqBenchEmployees);
}

void BM_KundeQuellmarkReadWriteEmployeeFiles(benchmark::State &state) {
  KqBenchData &d = kqBenchData();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    for (int pnr = 1; pnr <= kKqBenchEmployees; ++pnr) {
      const std::string file =
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 3, 2025, d.kesa.currentZrDir());
      ke_xml_personal *doc = personalParse(file.c_str(), 100, st);
      if (!doc || savePersonalXML(doc->personal, file.c_str(), 100, nullptr, st) != 0) abort();
      ke_xml_personal_free(doc);
    }
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kKqBenchEmployees);
}

BENCHMARK(BM_KundeQuellmarkImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KundeQuellmarkReadWriteEmployeeFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ke_gui_app();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
