// Defaults of a new A1 application in files/s: a1DefaultsFromPeriod over a
// period folder of 1,000 and 5,000 enciphered employee master files of a
// realistic size (address, bank, insurance and twenty fixed wage types), none
// with an application, so that the scan reads every file; beside
// personalParse of the same files alone (the reader's figure).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "a1_default.h"
#include "ke_bench_gui.h"
#include "ke_bench_period.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_xml_a1.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_xml2_cel.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaSpool.h"

namespace {

// Writes a period folder of filled employee files and times the defaults scan over it. The
// period's constructor sets up the globals and the current period, has each new record filled
// here, writes the whole period through the spool and then notes the path of each file.
// BM_A1DefaultsFromPeriod hands the folder to the scan and checks its count against those paths,
// while BM_A1PersonalParse passes the period type on to the shared parse benchmark.
void a1BenchFill(l_xml2_el_personal *p, int i) {
  const std::string n = std::to_string(i);
  // An address that the record already has is kept and only its texts are set.
  if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&p->adr->str, ("Hauptstraße " + n).c_str());
  ke_xml_set_text(&p->adr->plz, "70173");
  ke_xml_set_text(&p->adr->ort, "Stuttgart");
  ke_xml_set_text(&p->geb_ort, "Ulm");
  ke_xml_set_text(&p->edat, "01.01.2015");
  ke_xml_set_text(&p->kk, "1");
  ke_xml_set_text(&p->kv, "gesetzlich");
  ke_xml_set_text(&p->rv, "gesetzlich");
  ke_xml_set_text(&p->pgrp, "101");
  ke_xml_set_text(&p->ang_tt1_2010, "43342");
  for (int k = 1; k <= 20; ++k) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    ke_xml_set_text(&u->seqnr, std::to_string(k).c_str());
    ke_xml_set_text(&u->la, std::to_string(100 + k).c_str());
    // The amount varies with wage type and employee: employee 100 and k = 3 give 300 + 100 % 97 =
    // 303, written as "303,50" with a decimal comma.
    ke_xml_set_text(&u->betrag, (std::to_string(100 * k + i % 97) + ",50").c_str());
    tev_xml2_el_list_append(&p->ums_list, u);
  }
}

struct A1BenchPeriod {
  keFakeKesa kesa;
  std::vector<std::string> files;
  std::string dir;

  explicit A1BenchPeriod(int employees) {
    keBenchPeriodGlobals();
    kesa.setCurrent(100, 2025, 2);
    KeFixtureCompany company(100, "Bench GmbH");
    for (int i = 1; i <= employees; ++i) a1BenchFill(company.addEmployee(i, "Muster", "Max"), i);
    KeFixtureStack st;
    // No benchmark state exists here to report an error to, so a period that can't be written ends
    // the program.
    if (company.writePeriod(*kesa.spool(), 2025, 2, st) != 0) abort();
    dir = kesa.currentZrDir();
    for (int i = 1; i <= employees; ++i)
      files.push_back(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, i, 0, 0, dir.c_str()));
  }
};

void BM_A1DefaultsFromPeriod(benchmark::State &state) {
  A1BenchPeriod &p = keBenchPeriod<A1BenchPeriod>(static_cast<int>(state.range(0)));
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    // A fresh application for each pass keeps defaults of the pass before out of the scan; making
    // and freeing it counts in the time.
    auto *a1 = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
    ke_xml_set_text(&a1->type, "e");
    const int read = a1DefaultsFromPeriod(p.dir.c_str(), 100, a1, nullptr, st);
    l_xml2_el_a1_antrag_free(a1);
    // A scan that stopped early would show too high a rate, so its count must equal the number of
    // files. The application is already freed, so the break leaks nothing.
    if (read != static_cast<int>(p.files.size())) {
      state.SkipWithError("scan");
      break;
    }
  }
  tev_err_free(st);
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(p.files.size() * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_A1PersonalParse(benchmark::State &state) { keBenchParsePeriod<A1BenchPeriod>(state); }

BENCHMARK(BM_A1DefaultsFromPeriod)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A1PersonalParse)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
