// The customer master-data import in rows per second: a customer file of
// 2,000 rows, each updating one of the 2,000 employees of the period (linked
// by personnel number), with the period written afresh before every run so
// each run finds the same files; beside reading and writing each employee
// file of the period once, which the import does at least.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ke_bench_gui.h"
#include "ke_bench_import_scratch.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesaDataImpFilterKundeQuellmark.h"
#include "tevqKesaSpool.h"

namespace {

constexpr int kKqBenchEmployees = 2000;

struct KqBenchData : keBenchImportScratch {
  std::string path;

  KqBenchData() {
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

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
