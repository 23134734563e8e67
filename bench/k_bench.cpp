// The control check over a period of 1,000 employees (company check, every
// employee's check, suppressed hints, headings): employees/s, beside reading
// the same 1,001 files alone. Two periods: employees just taken on (person
// group 990: the set-up checks only) and employees of a running payroll
// (person group 101 with insurer, tax, address and bank: every check).

#include <benchmark/benchmark.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "globals_company.h"
#include "ke_bench_ratio.h"
#include "ke_k_run.h"
#include "ke_run_env.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_k.h"
#include "ke_xml_k_today.h"
#include "ke_xml_k_vj_const.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tevq_kesa_exp_desc.h"
#include "tevq_kesa_exp_run.h"
#include "tevq_kesa_hign_list.h"
#include "mx_const.h"
#include "mx_misc_bg.h"
#include "mx_misc_bg_main_xgen.h"
#include "mx_misc_bv.h"
#include "mx_misc_bv_main_xgen.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"
#include "ke_bench_home.h"
#include "ke_bench_owner.h"

namespace fs = std::filesystem;

namespace {

// Measures the control check, the notice list and the data export against a plain read of the same
// period files. A Company writes its period to disk in its constructor, and the benchmarks work
// from those files, so no parsed record is carried from one run to the next. There is one period
// per kind of employee, and both depend on one set of globals that has to exist before them and
// outlive them. main() compares the results by benchmark name, so a renamed benchmark has to be
// renamed there as well.
constexpr int kFkn = 123;
constexpr int kEmployees = 1000;

// The environment variable KE_SOURCE_DIR, read at run time, wins over the macro of the same name
// fixed at build time. A variable that is set but empty still wins and gives a path starting at
// /data.
std::string reference(const char *name) {
  const char *src = getenv("KE_SOURCE_DIR");
  return std::string(src ? src : KE_SOURCE_DIR) + "/data/reference/etc/" + name;
}

// An employee of a running payroll: past the set-up state, insured at the
// company's health insurer 1, with tax data, address and bank.
void payrollEmployeeKBench(l_xml2_el_personal *p) {
  // The insurer is not set here: keBenchEmployee() has already set kk to "1", which has to match
  // the nr of the insurer record the Company constructor adds.
  keBenchSet(&p->pgrp, "101");
  keBenchSet(&p->kv, "allgemeiner Beitrag");
  keBenchSet(&p->rv, "voller Beitrag");
  keBenchSet(&p->av, "Arbeitslosenversicherung");
  keBenchSet(&p->pv, "Pflegeversicherung");
  keBenchSet(&p->sex, "W");
  // The digits 150680 repeat the birth date 15.06.1980 that the Company constructor sets, and the
  // M fits the surname Mustermann from keBenchEmployee(); change them together.
  keBenchSet(&p->svnr, "12150680M006");
  keBenchSet(&p->stidnr, "86095742719");
  keBenchSet(&p->ang_tt1_2010, "11101");
  keBenchSet(&p->ang_tt2_2010, "1111");
  keBenchSet(&p->adr->str, "Hauptstr. 1");
  keBenchSet(&p->adr->plz, "10115");
  keBenchSet(&p->adr->ort, "Berlin");
  keBenchSet(&p->za, "Überweisung");
  p->ausz_bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  keBenchSet(&p->ausz_bank->iban, "DE89370400440532013000");
  keBenchSet(&p->ausz_bank->bic, "COBADEFFXXX");
}

// The program's globals with the company's key, shared by both periods (made
// before the first and freed after the last of them).
struct GlobalsKBench {
  Globals *g;
  GlobalsKBench() {
    tev_el_estack *st = tev_err_new();
    g = keBenchGlobals(kFkn, st);
    tev_err_free(st);
  }
  ~GlobalsKBench() {
    // Cleared first, so that glob does not point at freed memory.
    glob = nullptr;
    freeGlobals(g);
  }
};

Globals *globalsKBench() {
  static GlobalsKBench g;
  return g.g;
}

struct Company : keBenchHome {
  Globals *g = nullptr;
  mx_const *pc = nullptr;
  mx_misc_kk2_main *kk2 = nullptr;
  mx_misc_bv_main *bv = nullptr;
  mx_misc_bg_main *bg = nullptr;
  ke_xml_def_la *defLa = static_cast<ke_xml_def_la *>(ke_xml_def_la_new(nullptr, nullptr));
  std::vector<std::string> files;

  explicit Company(bool payroll) : keBenchHome("/tmp/ke-k-bench-XXXXXX", kFkn, 2025, 2) {
    tev_el_estack *st = tev_err_new();
    // Has to come before the first save, as it sets glob with the company's random key. The call
    // also completes the static globals before this static Company, and statics are destroyed in
    // reverse order, so the globals are still there when ~Company() runs.
    g = globalsKBench();
    int missing = 0;
    pc = mx_const_init(2025, &missing, 0);
    kk2 = mx_misc_kk2_main_load(reference("kk15.xml").c_str(), st);
    bv = mx_misc_bv_main_load(reference("bv13.xml").c_str(), st);
    bg = mx_misc_bg_main_load(reference("bg11.xml").c_str(), st);
    if (!pc || !kk2 || !bv || !bg) keBenchFail(st);
    // A fixed day inside the period 2/2025 keeps checks that look at the date from giving other
    // messages, and other timings, on another day.
    ke_xml_k_today_set(15, 2, 2025);

    l_xml2_el_firma *firma = firmaNewDefault(nullptr);
    keBenchSet(&firma->fkn, "123");
    keBenchSet(&firma->firma, "Bench GmbH");
    if (payroll) {
      auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
      keBenchSet(&kk->nr, "1");
      keBenchSet(&kk->bn, "99999901");
      keBenchSet(&kk->name, "Ersatzkasse");
      tev_xml2_el_list_append(&firma->kk_list, kk);
    }
    // The period is set up before its folder name is asked for and files are saved there.
    if (spool->newZr(kFkn, 2025, 2, st) != 0) keBenchFail(st);
    const std::string dir = spool->dirName(kFkn, 2025, 2);
    std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
    if (saveFirmaXML(firma, path.c_str(), kFkn, st) != 0) keBenchFail(st);
    // The company file comes first, then the 1,000 employee files. Readers tell them apart by file
    // type and not by position.
    files.push_back(path);
    for (int i = 1; i <= kEmployees; ++i) {
      l_xml2_el_personal *p = keBenchEmployee(i);
      keBenchSet(&p->stkl, "1");
      keBenchSet(&p->edat, "01.01.2020");
      keBenchSet(&p->gdat, "15.06.1980");
      if (payroll) payrollEmployeeKBench(p);
      path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, i, 0, 0, dir.c_str());
      if (savePersonalXML(p, path.c_str(), kFkn, nullptr, st) != 0) keBenchFail(st);
      files.push_back(path);
      l_xml2_el_personal_free(p);
    }
    l_xml2_el_firma_free(firma);
    tev_err_free(st);
  }

  // Runs at program exit, as both companies are statics. keBenchFail() ends with abort(), which
  // skips static destructors, so after a failure the folder below /tmp stays behind.
  ~Company() {
    ke_xml_def_la_free(defLa);
    mx_misc_kk2_main_free(kk2);
    mx_misc_bv_main_free(bv);
    mx_misc_bg_main_free(bg);
    mx_const_free(pc);
    ke_xml_k_vj_const_release();
    // The data layer was built on a pointer to the owner, so it goes first.
    delete spool;
    delete owner;
    fs::remove_all(home);
  }

  // The result only borrows the pointers, so it must not outlive this Company. Year and month have
  // to be those of the period the constructor wrote.
  keKRunEnv env() const {
    keKRunEnv e;
    e.base.fkn = kFkn;
    e.base.year = 2025;
    e.base.mo = 2;
    e.base.owner = owner;
    e.base.defLa = defLa;
    e.flags = KE_K_FL_MX | KE_K_FL_KE8_BANK | KE_K_FL_CURRENT;
    e.constants = pc;
    e.kk2 = kk2;
    e.bv = bv;
    e.bg = bg;
    return e;
  }
};

// Built on first use (a benchmark filter builds only what it needs).
Company &company(bool payroll) {
  if (payroll) {
    // Each kind needs its own static: a single one would keep the payroll value of the first call
    // for both.
    static Company c(true);
    return c;
  }
  static Company c(false);
  return c;
}

void BM_ReadPeriod(benchmark::State &state, bool payroll) {
  Company &c = company(payroll);
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) keBenchReadFiles(c.files, kFkn, st);
  // Three runs in 1.5 seconds give 3 x 1,000 / 1.5 = 2,000 employees/s; the company file is read
  // in that time too but not counted.
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(kEmployees) * state.iterations(), benchmark::Counter::kIsRate);
  tev_err_free(st);
}
BENCHMARK_CAPTURE(BM_ReadPeriod, setup, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadPeriod, payroll, true)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlCheck(benchmark::State &state, bool payroll) {
  Company &c = company(payroll);
  tev_el_estack *st = tev_err_new();
  int messages = 0;
  for (auto _ : state) {
    // A new list for each run, so the count below is that of the last run alone and not a sum over
    // all runs.
    ke_xml_k *list = ke_xml_k_new();
    if (keKRun(c.env(), KE_K_MODE_ALL, 0, 0, list, nullptr, st) != 0) keBenchFail(st);
    messages = tev_xml2_el_list_count(list->msg_list);
    ke_xml_k_free(list);
  }
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(kEmployees) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["messages"] = messages;
  tev_err_free(st);
}
BENCHMARK_CAPTURE(BM_ControlCheck, setup, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ControlCheck, payroll, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// The suppressed-notice list of the period (all files read once).
void BM_HignListLoad(benchmark::State &state) {
  Company &c = company(false);
  tev_el_estack *st = tev_err_new();
  const keKRunEnv env = c.env();
  for (auto _ : state) {
    tevq_kesa_hign_list *l = tevq_kesa_hign_list_load_dir(env.base, nullptr, st);
    if (!l) keBenchFail(st);
    tevq_kesa_hign_list_free(l);
  }
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(kEmployees) * state.iterations(), benchmark::Counter::kIsRate);
  tev_err_free(st);
}
BENCHMARK(BM_HignListLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The data export: every employee file read, all 18 fields written to one file.
void BM_DataExport(benchmark::State &state) {
  Company &c = company(false);
  tev_el_estack *st = tev_err_new();
  auto *desc = static_cast<tevq_kesa_exp_desc *>(tevq_kesa_exp_desc_new(nullptr, nullptr));
  keBenchSet(&desc->separator, "Semikolon");
  keBenchSet(&desc->fl_apostroph, "on");
  // The table ends at the entry without a caption. An entry without lv2_tag names a first-level
  // field, and its lv2_tag stays as the new record has it.
  for (const tevq_kesa_exp_field *fd = tevq_kesa_exp_field_tab; fd->caption; ++fd) {
    auto *f = static_cast<tevq_kesa_exp_desc_field *>(tevq_kesa_exp_desc_field_new(nullptr, nullptr));
    keBenchSet(&f->lv1_tag, fd->lv1_tag);
    if (fd->lv2_tag) keBenchSet(&f->lv2_tag, fd->lv2_tag);
    tev_xml2_el_list_append(&desc->field_list, f);
  }
  const std::string out = c.home + "/tmp/export.csv";
  for (auto _ : state) {
    // rows points into the parsed documents, so docs keeps all of them alive until the export is
    // written; only then are they freed.
    std::vector<ke_xml_personal *> docs;
    std::vector<const l_xml2_el_personal *> rows;
    for (const std::string &path : c.files) {
      if (tevqKesaSpool::fileType(QString::fromStdString(path)) != SPOOL_FT_PERSONAL) continue;
      ke_xml_personal *doc = personalParse(path.c_str(), kFkn, st);
      if (!doc || !doc->personal) keBenchFail(st);
      docs.push_back(doc);
      rows.push_back(doc->personal);
    }
    if (tevq_kesa_exp_write(out.c_str(), desc, rows, st) != 0) keBenchFail(st);
    for (ke_xml_personal *d : docs) ke_xml_personal_free(d);
  }
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(kEmployees) * state.iterations(), benchmark::Counter::kIsRate);
  tevq_kesa_exp_desc_free(desc);
  tev_err_free(st);
}
BENCHMARK(BM_DataExport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    // The checks themselves may cost as much as reading the files again: the
    // control check runs at half the speed of the read pass or faster.
    r.faster("BM_ControlCheck/setup", "BM_ReadPeriod/setup", 0.5);
    // Each check is held against the read pass over its own kind of period: with 4,000 employees/s
    // there, 2,000 are enough here.
    r.faster("BM_ControlCheck/payroll", "BM_ReadPeriod/payroll", 0.5);
    // The notice list reads the files once; the export adds one line per employee.
    r.slower("BM_HignListLoad", "BM_ReadPeriod/setup", 1.5);
    r.slower("BM_DataExport", "BM_ReadPeriod/setup", 2.0);
  });
}
