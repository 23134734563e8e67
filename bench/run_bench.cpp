// The run package of a period with 1,000 employees against the previous
// period (every tenth employee changed): employees/s of the whole build
// (both periods read, compared, written enciphered and sealed), beside
// reading the same 2,002 files alone.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_prepare_run.h"
#include "ke_run_env.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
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

// Measures building a run package for 02/2025 next to plainly reading the files of both periods.
// Company sets up a home folder, keys and two periods at the first call of company(), before any
// timed loop, and removes them at the end of the process. The reading benchmark goes through the
// collected paths, while the build gets its inputs through env(). Both rates count 1,000 employees
// per iteration although each has a file in both periods, so they compare directly.
constexpr int kFkn = 123;
constexpr int kEmployees = 1000;

struct Company : keBenchHome {
  std::string prog;
  Globals *g = nullptr;
  ke_xml_info *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  // Firm file and employee files of both periods: 2 x (1 + 1,000) = 2,002 paths.
  std::vector<std::string> files;

  Company() : keBenchHome("/tmp/ke-run-bench-XXXXXX", kFkn, 2025, 2) {
    prog = home + "/prog";
    fs::create_directories(prog + "/etc");
    // The service key of this run.
    EVP_PKEY *pkey = EVP_RSA_gen(2048);
    FILE *f = fopen((prog + "/etc/tev.pub").c_str(), "w");
    // Only the public half is written; the private half is gone once the pair is freed.
    if (!pkey || !f || PEM_write_PUBKEY(f, pkey) != 1) abort();
    fclose(f);
    EVP_PKEY_free(pkey);

    tev_el_estack *st = tev_err_new();
    g = keBenchGlobals(kFkn, st);

    l_xml2_el_firma *firma = firmaNewDefault(nullptr);
    keBenchSet(&firma->fkn, "123");
    keBenchSet(&firma->firma, "Bench GmbH");
    // The records stay in memory across both months and are changed in place, so the second period
    // differs from the first only where the loop below alters it.
    std::vector<l_xml2_el_personal *> staff;
    for (int i = 1; i <= kEmployees; ++i) {
      l_xml2_el_personal *p = keBenchEmployee(i);
      keBenchSet(&p->stkl, "1");
      staff.push_back(p);
    }
    // January has to be saved first: the changes for February overwrite the records that January
    // is written from.
    for (int mo : {1, 2}) {
      if (spool->newZr(kFkn, 2025, mo, st) != 0) keBenchFail(st);
      std::string dir = spool->dirName(kFkn, 2025, mo);
      std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
      if (saveFirmaXML(firma, path.c_str(), kFkn, st) != 0) keBenchFail(st);
      files.push_back(path);
      for (size_t i = 0; i < staff.size(); ++i) {
        l_xml2_el_personal *p = staff[i];
        // Applies to the positions 0, 10, ..., 990, so 100 of the 1,000 employees go from 1 to 3.
        if (mo == 2 && i % 10 == 0) keBenchSet(&p->stkl, "3");
        path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, atoi(p->pnr), 0, 0, dir.c_str());
        if (savePersonalXML(p, path.c_str(), kFkn, nullptr, st) != 0) keBenchFail(st);
        files.push_back(path);
      }
    }
    for (l_xml2_el_personal *p : staff) l_xml2_el_personal_free(p);
    l_xml2_el_firma_free(firma);
    tev_err_free(st);
  }

  // Takes down what the constructor made. The spool goes before its owner, glob is cleared before
  // the globals are freed so that it never points to freed memory, and the folder goes last.
  ~Company() {
    ke_xml_info_free(info);
    delete spool;
    delete owner;
    glob = nullptr;
    freeGlobals(g);
    fs::remove_all(home);
  }

  // The result only borrows: owner, info and the characters of prog still belong to Company, so it
  // must not outlive that object.
  keRunEnv env() const {
    keRunEnv e;
    e.fkn = kFkn;
    e.year = 2025;
    e.mo = 2;
    e.owner = owner;
    e.info = info;
    e.programDir = prog.c_str();
    return e;
  }
};

Company &company() {
  static Company c;
  return c;
}

void BM_ReadBothPeriods(benchmark::State &state) {
  Company &c = company();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) keBenchReadFiles(c.files, kFkn, st);
  state.counters["employees/s"] =
      benchmark::Counter(static_cast<double>(kEmployees) * state.iterations(),
                         benchmark::Counter::kIsRate);
  // Based on the real number of paths, 2,002 per iteration, so about twice the employee rate.
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(c.files.size()) * state.iterations(), benchmark::Counter::kIsRate);
  tev_err_free(st);
}
// Exactly three iterations, instead of letting the library search for a count that fills its
// minimum time.
BENCHMARK(BM_ReadBothPeriods)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BuildRunPackage(benchmark::State &state) {
  Company &c = company();
  tev_el_estack *st = tev_err_new();
  // Each iteration writes to this one path, so the size reported after the loop is that of the
  // last package.
  const std::string out = c.home + "/data.ke2";
  for (auto _ : state) {
    if (keRunPrepare(c.env(), out.c_str(), nullptr, 7, {}, st) != 0) keBenchFail(st);
  }
  state.counters["employees/s"] =
      benchmark::Counter(static_cast<double>(kEmployees) * state.iterations(),
                         benchmark::Counter::kIsRate);
  state.counters["package kB"] = static_cast<double>(fs::file_size(out)) / 1024.0;
  tev_err_free(st);
}
BENCHMARK(BM_BuildRunPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
