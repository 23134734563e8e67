// The tagged-text import in employee blocks per second: a file of 10,000
// employee blocks with the customer-number conversion on, each run with a
// new filter (so the map of customer numbers is built from the 10,000
// employee files of the period every time), beside reading the lines of the
// file and splitting them into fields alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ke_check_harness.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_imp_split.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaDataImpFilterDtaus1.h"

namespace {

constexpr int kDtaus1BenchEmployees = 10000;

class Dtaus1BenchFilter : public tevqKesaDataImpFilterDtaus1 {
 public:
  using tevqKesaDataImpFilterDtaus1::tevqKesaDataImpFilterDtaus1;
  using tevqKesaDataImpFilter::readLine;
};

struct Dtaus1BenchData {
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Bench GmbH"};
  KeCheckEnv env;
  std::string path;

  Dtaus1BenchData() {
    globals.addCompanyKey(100, "Bench GmbH");
    kesa.setCurrent(100, 2025, 3);
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentConst(const_cast<mx_const *>(env.constants(2025)));
    kesa.setModule("kunde_quellmark", true);
    for (int pnr = 1; pnr <= kDtaus1BenchEmployees; ++pnr) {
      l_xml2_el_personal *p = company.addEmployee(pnr, "Muster", "Max");
      ke_xml_set_text(&p->kunde_quellmark_dorvin_pnr, std::to_string(500000 + pnr).c_str());
    }
    KeFixtureStack st;
    if (company.writePeriod(*kesa.spool(), 2025, 3, st) != 0) abort();
    path = kesa.dir().file("bench-dtaus1.txt");
    std::ofstream out(path, std::ios::binary);
    out << "<Id>TEV-DTAUS-01\r\n<cont>100;Bench GmbH;25;3;</cont>\r\n";
    for (int pnr = 1; pnr <= kDtaus1BenchEmployees; ++pnr)
      out << "<lohn-ze-person>\r\n" << 500000 + pnr << ";20;21;1\r\n<lohn-ze-person-umsatz>\r\n"
          << "100;;1250,00;;K10;\r\n200;7,5;10;25;;\r\n</lohn-ze-person-umsatz>\r\n"
          << "</lohn-ze-person>\r\n";
  }
};

Dtaus1BenchData &dtaus1BenchData() {
  static Dtaus1BenchData d;
  return d;
}

void BM_Dtaus1MatchWithCustomerNumbers(benchmark::State &state) {
  Dtaus1BenchData &d = dtaus1BenchData();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    Dtaus1BenchFilter f(&d.kesa, st, d.path.c_str());
    bool found = false;
    if (f.match(found, nullptr) != 0 || !found) {
      state.SkipWithError("match");
      break;
    }
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kDtaus1BenchEmployees);
}

void BM_Dtaus1ReadAndSplitLines(benchmark::State &state) {
  Dtaus1BenchData &d = dtaus1BenchData();
  tev_el_estack *st = tev_err_new();
  std::string line;
  std::vector<std::string> fields;
  for (auto _ : state) {
    FILE *fp = std::fopen(d.path.c_str(), "rb");
    if (!fp) abort();
    long n = 0;
    int rc;
    while ((rc = Dtaus1BenchFilter::readLine(fp, line)) == 1) {
      if (keImpSplit(line, ";", 10, fields, st, '\'') < 0) abort();
      n += static_cast<long>(fields.size());
    }
    std::fclose(fp);
    if (rc != 0) abort();
    benchmark::DoNotOptimize(n);
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kDtaus1BenchEmployees);
}

BENCHMARK(BM_Dtaus1MatchWithCustomerNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dtaus1ReadAndSplitLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ke_gui_app();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
