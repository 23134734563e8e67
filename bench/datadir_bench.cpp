// Data-directory figures in files/s over one company of 200 employees and 24
// periods (4,824 enciphered files): reading every file alone (the reader's
// figure), the search for a wage type that no employee uses (every period is
// read), and re-keying the whole company (each file read, written to its
// staging copy and swapped in).

#include <benchmark/benchmark.h>
#include <openssl/rand.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"
#include "ke_bench_home.h"
#include "ke_bench_owner.h"
#include "ke_bench_ratio.h"

namespace fs = std::filesystem;

namespace {

// Company() also sets this number as the text "4711" in the company record, so the two change
// together.
constexpr int kFkn = 4711;
constexpr int kEmployees = 200;
constexpr int kPeriods = 24;

// One data set for the three benchmarks: files holds the paths in the order written, per period
// the company file and then the 200 employee files. BM_SetNewKey changes the key of these files
// but not their paths, so the list stays valid after it.
struct Company : keBenchHome {
  Globals *g = nullptr;
  std::vector<std::string> files;

  // The current period 12/2025 must be the last one the loop below writes: z = 23 gives 2024 + 1
  // and 11 + 1.
  Company() : keBenchHome("/tmp/ke-datadir-bench-XXXXXX", kFkn, 2025, 12) {
    tev_el_estack *st = tev_err_new();
    g = keBenchGlobals(kFkn, st);
    // A logged-in user: a key change saves the key ring.
    g->keyring->user_name = tev_strdup("bench");
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup("bench");
    // The copy is needed because the string returned by keBenchRandomKey() is gone at the end of
    // this statement.
    g->user->keyring_key = tev_strdup(keBenchRandomKey().c_str());
    fs::create_directories(home + "/etc/users10");

    l_xml2_el_firma *firma = firmaNewDefault(nullptr);
    keBenchSet(&firma->fkn, "4711");
    keBenchSet(&firma->firma, "Bench GmbH");
    std::vector<l_xml2_el_personal *> staff;
    for (int i = 1; i <= kEmployees; ++i) {
      staff.push_back(keBenchEmployee(i));
    }
    for (int z = 0; z < kPeriods; ++z) {
      // Periods count on over the year's end: z = 11 is 12/2024, z = 12 is 01/2025.
      int year = 2024 + z / 12, mo = z % 12 + 1;
      if (spool->newZr(kFkn, year, mo, st) != 0) abort();
      std::string dir = spool->dirName(kFkn, year, mo);
      std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
      if (saveFirmaXML(firma, path.c_str(), kFkn, st) != 0) abort();
      files.push_back(path);
      // Each period gets the same 200 records under its own folder, which is why they are freed
      // only after the last period.
      for (l_xml2_el_personal *p : staff) {
        path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, atoi(p->pnr), 0, 0, dir.c_str());
        if (savePersonalXML(p, path.c_str(), kFkn, nullptr, st) != 0) abort();
        files.push_back(path);
      }
    }
    for (l_xml2_el_personal *p : staff) l_xml2_el_personal_free(p);
    l_xml2_el_firma_free(firma);
    tev_err_free(st);
  }

  // The objects that work on the data go first, then glob is cleared so that it is already null
  // while freeGlobals() runs, and the folder is removed last.
  ~Company() {
    delete spool;
    delete owner;
    glob = nullptr;
    freeGlobals(g);
    fs::remove_all(home);
  }
};

// Built on the first call, which each benchmark makes before its timed loop, so writing the 4,824
// files is in no figure.
Company &company() {
  static Company c;
  return c;
}

void BM_ReadCompanyFiles(benchmark::State &state) {
  Company &c = company();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    for (const std::string &path : c.files) {
      // The list holds two kinds of file only, so whatever is not the company file goes to the
      // employee parser.
      int kind = tevqKesaSpool::fileType(QString::fromStdString(path));
      if (kind == SPOOL_FT_FIRMA) {
        ke_xml_firma *f = parseFirma(path.c_str(), kFkn, st);
        if (!f) {
          tev_err_print(st, stderr);
          state.SkipWithError("read");
          break;
        }
        ke_xml_firma_free(f);
      } else {
        ke_xml_personal *p = personalParse(path.c_str(), kFkn, st);
        if (!p) {
          tev_err_print(st, stderr);
          state.SkipWithError("read");
          break;
        }
        // Freed at once, so a pass holds one parsed file at a time; the release counts in the
        // figure.
        ke_xml_personal_free(p);
      }
    }
  }
  // Files of all passes over the elapsed time: two passes make 9,648 files.
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(c.files.size()) * state.iterations(), benchmark::Counter::kIsRate);
  tev_err_free(st);
}
BENCHMARK(BM_ReadCompanyFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A hit counts as a failure like an error code does, for the file count below holds only when the
// search runs through every period.
void BM_IsDataUsedNotFound(benchmark::State &state) {
  Company &c = company();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    char found = 0, current = 0;
    if (c.spool->isDataUsed(kFkn, SPOOL_DU_LA, 999, 2025, 99, 12, 2025, &found, &current,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, st) != 0 ||
        found) {
      tev_err_print(st, stderr);
      state.SkipWithError("isDataUsed");
      break;
    }
  }
  // The current period is read twice.
  double files = static_cast<double>(c.files.size() + kEmployees + 1);
  // 4,824 + 200 + 1 = 5,025 files for each search.
  state.counters["files/s"] =
      benchmark::Counter(files * state.iterations(), benchmark::Counter::kIsRate);
  tev_err_free(st);
}
BENCHMARK(BM_IsDataUsedNotFound)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Each pass draws a fresh random key, so no pass repeats the key of the one before. Registered
// last, it leaves the two reading benchmarks before it to work on the files as Company() wrote
// them.
void BM_SetNewKey(benchmark::State &state) {
  Company &c = company();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    std::string key = keBenchRandomKey();
    if (c.spool->setNewKey(kFkn, nullptr, key.c_str(), st) != 0) {
      tev_err_print(st, stderr);
      state.SkipWithError("setNewKey");
      break;
    }
  }
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(c.files.size()) * state.iterations(), benchmark::Counter::kIsRate);
  tev_err_free(st);
}
BENCHMARK(BM_SetNewKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

// Re-keying at no less than a sixth of the read pass's files/s (at most three
// times one read and one write pass); wall-clock time, for the syncs count.
int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    // Both rates count the same 4,824 files per pass, so they compare as the pass times do: at
    // 6,000 files/s read, re-keying must reach 1,000.
    r.faster("BM_SetNewKey", "BM_ReadCompanyFiles", 1.0 / 6);
  });
}
