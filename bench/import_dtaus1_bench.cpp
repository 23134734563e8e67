// The tagged-text import in employee blocks per second: a file of 10,000
// employee blocks with the customer-number conversion on, each run with a
// new filter (so the map of customer numbers is built from the 10,000
// employee files of the period every time), beside reading the lines of the
// file and splitting them into fields alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ke_bench_gui.h"
#include "ke_bench_import_scratch.h"
#include "ke_bench_split_lines.h"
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

struct Dtaus1BenchData : keBenchImportScratch {
  std::string path;

  Dtaus1BenchData() {
    kesa.setModule("kunde_quellmark", true);
    for (int pnr = 1; pnr <= kDtaus1BenchEmployees; ++pnr) {
      l_xml2_el_personal *p = company.addEmployee(pnr, "Muster", "Max");
      ke_xml_set_text(&p->kunde_quellmark_dorvin_pnr, std::to_string(500000 + pnr).c_str());
    }
    writePeriod();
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
  for (auto _ : state) keBenchSplitLines<Dtaus1BenchFilter>(d.path, 10, '\'', st, line, fields);
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kDtaus1BenchEmployees);
}

BENCHMARK(BM_Dtaus1MatchWithCustomerNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dtaus1ReadAndSplitLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
