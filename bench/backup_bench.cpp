// Backup and restore of a large data directory (100 companies x 24 periods x
// 50 employee files of 2 KB, stand-ins for enciphered files: random bytes),
// through the workers of the backup and restore dialogs, and the same tree
// packed with Info-ZIP's zip -r and unpacked with unzip in the same run.
// KE_BENCH_BACKUP_COMPANIES makes the tree smaller for a quick look. The
// ratio lines compare wall-clock times (the tools run as child processes).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "globals.h"
#include "ke_bench_ratio.h"
#include "ke_bench_files.h"
#include "ke_fixture_company.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tevqKesaBackupWorker.h"
#include "tevqKesaRestoreWorker.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"

namespace {

// Builds a data directory of random files under a temporary root and times packing and unpacking
// it, by the program's own workers and by command-line tools. One static fixture holds the tree,
// the globals with the company keys, and a job template that each backup copies and completes with
// the archive name. Restore and unzip read the archive that a backup left, or have haveArchive
// write one first. The archives and unpacked trees also lie under the root, so the fixture's
// destructor removes them with it. In full size the tree has 100 * 24 * 50 = 120,000 files, about
// 246 MB.
constexpr int kPeriods = 24;
constexpr int kFiles = 50;
constexpr int kFileBytes = 2048;

int companies() {
  const char *n = getenv("KE_BENCH_BACKUP_COMPANIES");
  // An unset, non-numeric, zero or negative value gives 100; "5" gives 5.
  return n && atoi(n) > 0 ? atoi(n) : 100;
}

std::string fknText(int i) {
  char b[16];
  // Six digits with leading zeros: i = 0 gives "001000", the text form of the number 1000 + c that
  // the key is added under.
  snprintf(b, sizeof b, "%06d", 1000 + i);
  return b;
}

struct BackupBench {
  std::string root, dat, archive;
  long long bytes = 0;
  int files = 0;
  KeFixtureGlobals globals;
  tevqKesaBackupJob job;

  BackupBench() {
    root = keBenchTempDir("/tmp/ke-backup-bench-XXXXXX");
    dat = root + "/dat";
    // The fixed seed gives the same bytes in each run, so that runs can be compared. Random bytes
    // hardly compress, which holds for enciphered files too.
    std::mt19937 gen(7);
    std::string data(kFileBytes, '\0');
    // mkdir makes one level at a time, so parents come first: the empty entry is the data
    // directory itself, and "/etc" precedes "/etc/users10".
    for (const char *d : {"", "/etc", "/spool25", "/archive", "/tmp", "/etc/users10"})
      mkdir((dat + d).c_str(), 0700);
    FILE *cfg = fopen((dat + "/etc/config10.xml").c_str(), "wb");
    fputs("<?xml version=\"1.0\"?>\n<CONFIG>\n<BACKUP_DIR>x</BACKUP_DIR>\n<MODULE_LIST>\n"
          "<MODULE><MODULE>atz</MODULE></MODULE>\n</MODULE_LIST>\n</CONFIG>\n", cfg);
    fclose(cfg);
    job.datHome = dat;
    job.archive = false;
    for (int c = 0; c < companies(); c++) {
      const std::string fkn = fknText(c);
      const std::string key = globals.addCompanyKey(1000 + c, "Bench GmbH");
      job.companies.push_back({fkn, "Bench GmbH", key, true});
      const std::string company = dat + "/spool25/" + fkn;
      mkdir(company.c_str(), 0700);
      for (int p = 0; p < kPeriods; p++) {
        char period[16];
        // Periods run through two calendar years: p = 0 gives "/202301" and p = 23 gives
        // "/202412".
        snprintf(period, sizeof period, "/%04d%02d", 2023 + p / 12, p % 12 + 1);
        const std::string pdir = company + period;
        mkdir(pdir.c_str(), 0700);
        for (int f = 0; f < kFiles; f++) {
          // Drawn anew for each file, so that a packer gains nothing from repeated contents.
          for (char &ch : data) ch = static_cast<char>(gen());
          char name[32];
          // f = 0 gives "/0000010000p.xml": the number from 1 in six digits, then a fixed tail.
          snprintf(name, sizeof name, "/%06d0000p.xml", f + 1);
          FILE *out = fopen((pdir + name).c_str(), "wb");
          fwrite(data.data(), 1, data.size(), out);
          fclose(out);
          bytes += kFileBytes;
          files++;
        }
      }
    }
    Globals *g = globals.globals();
    // The keyring and the user record carry the same user name; the restore worker is given these
    // globals.
    g->keyring->user_name = tev_strdup("ke");
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup("ke");
    g->user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    g->user->access->keyring_key = tev_strdup("00112233445566778899aabbccddeeff");
    // Lies beside the data directory, not in it, so a backup can't pick up its own archive. No
    // file is made yet.
    archive = root + "/backup.ke2";
  }
  ~BackupBench() {
    tev_el_estack *st = tev_err_new();
    tev_rmdir(root.c_str(), st);
    tev_err_free(st);
  }
};

BackupBench &bench() {
  static BackupBench b;
  return b;
}

void counters(benchmark::State &state) {
  const BackupBench &b = bench();
  // Benchmarks here run with UseRealTime, so the rate is per second of wall-clock time: 120,000
  // files in 40 s show as 3,000.
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(b.files) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(b.bytes) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void removeTree(const std::string &path) {
  tev_el_estack *st = tev_err_new();
  // On a first pass the tree doesn't exist yet, and then there is nothing to remove.
  if (access(path.c_str(), F_OK) == 0) tev_rmdir(path.c_str(), st);
  tev_err_free(st);
}

void BM_Backup(benchmark::State &state) {
  BackupBench &b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    // The old archive goes while the clock stands, so that each backup writes a new file.
    unlink(b.archive.c_str());
    state.ResumeTiming();
    tevqKesaBackupWorker w(nullptr, "Kalbrun");
    // A copy, so that the shared template stays unchanged.
    tevqKesaBackupJob job = b.job;
    job.fname = b.archive;
    w.setJob(job);
    if (w.backup() != 0) state.SkipWithError("backup failed");
  }
  counters(state);
}

// The archive that restore and unzip read: the one the last backup wrote,
// or one written now (outside the timing) when they run first.
bool haveArchive(benchmark::State &state) {
  BackupBench &b = bench();
  if (access(b.archive.c_str(), F_OK) == 0) return true;
  tevqKesaBackupWorker w(nullptr, "Kalbrun");
  tevqKesaBackupJob job = b.job;
  job.fname = b.archive;
  w.setJob(job);
  if (w.backup() == 0) return true;
  state.SkipWithError("backup failed");
  return false;
}

void BM_ZipR(benchmark::State &state) {
  BackupBench &b = bench();
  for (auto _ : state) {
    // zip updates an archive that already exists, so the old one must go for a full packing to be
    // measured.
    unlink((b.root + "/cli.zip").c_str());
    // Run from inside the data directory, so that the stored paths start at spool25; "../cli.zip"
    // ends up in the root.
    if (system(("cd '" + b.dat + "' && zip -q -r ../cli.zip spool25").c_str()) != 0)
      state.SkipWithError("zip failed");
  }
  unlink((b.root + "/cli.zip").c_str());
  counters(state);
}

void BM_Restore(benchmark::State &state) {
  BackupBench &b = bench();
  const std::string target = b.root + "/restored";
  if (!haveArchive(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    // A restore starts from an empty directory skeleton, made outside the timing, so nothing of an
    // earlier pass can hide a file that wasn't restored.
    removeTree(target);
    for (const char *d : {"", "/etc", "/etc/users10", "/spool25", "/archive", "/tmp"})
      mkdir((target + d).c_str(), 0700);
    state.ResumeTiming();
    tevqKesaRestoreWorker w(nullptr, target, b.globals.globals(), "Kalbrun");
    w.setFname(b.archive);
    if (w.open() != 0) {
      state.SkipWithError("open failed");
      break;
    }
    std::vector<std::string> all;
    // The list of companies is read after open(), and choosing all of them must come before
    // restore().
    for (const auto &c : w.companies()) all.push_back(c.fkn);
    w.setChosen(all);
    if (w.restore() != 0) {
      // The benchmark's error text is a fixed phrase; the worker's own messages go to stderr to
      // show the cause.
      for (const tev_el_estack *e = w.estack()->top; e; e = e->next) fprintf(stderr, "%s\n", e->text);
      state.SkipWithError("restore failed");
    }
  }
  // Outside the timing: the restored companies equal the backed-up ones.
  if (system(("diff -rq '" + b.dat + "/spool25' '" + target + "/spool25'").c_str()) != 0)
    state.SkipWithError("restored tree differs");
  counters(state);
}

void BM_Unzip(benchmark::State &state) {
  BackupBench &b = bench();
  const std::string target = b.root + "/unzipped";
  if (!haveArchive(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    // unzip asks before it overwrites a file, so the target must be gone or the run would wait for
    // an answer.
    removeTree(target);
    state.ResumeTiming();
    if (system(("unzip -q '" + b.archive + "' -d '" + target + "'").c_str()) != 0)
      state.SkipWithError("unzip failed");
  }
  counters(state);
}

}  // namespace

// Registered before restore and unzip, so in a full run the archive is there when they start.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ZipR)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_Restore", "BM_Unzip", 1.5);
    r.slower("BM_Backup", "BM_ZipR", 1.25);
  });
}
