// What a start does on its data directory before it lists the companies,
// over a directory of 120,000 files of old periods (local disk, warm
// cache): the share mode from the top folder, the data directory's lock, the
// repair of a shared directory and the clean-up of the write folders. A
// shared directory repairs its tree once (BM_FirstStartShared: the stamp
// removed before every start); every later start (BM_StartShared) should
// cost within 10 % of the same work on the private directory
// (BM_StartPrivate).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ke_bench_owner.h"
#include "ke_bench_ratio.h"
#include "ke_dat_home_cleanup.h"
#include "ke_dat_home_lock.h"
#include "ke_spool_staging.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tevqKesaLog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPeriods = 100;
constexpr int kFilesPerPeriod = 1200;  // 120,000 files

// A data directory with its folders and the files of kPeriods periods of
// one company, shared (top folder 02770, files 0660) or private (0700/0600).
struct Tree {
  std::string home;
  explicit Tree(bool shared) {
    char tmpl[] = "/tmp/ke-share-start-bench-XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    home = tmpl;
    const mode_t dirMode = shared ? 02770 : 0700, fileMode = shared ? 0660 : 0600;
    for (const char *d : {"etc", "etc/users10", "tmp", "backup", "spool25", "spool25/000100"}) {
      fs::create_directory(home + "/" + d);
      chmod((home + "/" + d).c_str(), dirMode);
    }
    for (int p = 0; p < kPeriods; ++p) {
      char period[32];
      snprintf(period, sizeof period, "%04d%02d", 2000 + p / 12, p % 12 + 1);
      const std::string dir = home + "/spool25/000100/" + period;
      fs::create_directory(dir);
      chmod(dir.c_str(), dirMode);
      for (int i = 1; i <= kFilesPerPeriod; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/%06d0000p.xml", i);
        const int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileMode);
        if (fd < 0) abort();
        fchmod(fd, fileMode);
        close(fd);
      }
    }
    chmod(home.c_str(), dirMode);
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(home, ec);
  }
};

Tree &tree(bool shared) {
  static Tree s(true), p(false);
  return shared ? s : p;
}

// One start's data-directory work, as tevqKesaState::openSpool does it:
// the lock, the repair where needed, the periods left half built, the write
// folders' clean-up, then the companies listed.
void start_work(const std::string &home, tevqKesaLog &log) {
  tev_file_share_set_dir(home.c_str(), nullptr);
  keBenchOwner owner(home, 100, 2025, 1);
  tevqKesaSpool spool(&owner, nullptr);
  owner.spool_ = &spool;
  keDatHomeLock lock;
  tev_el_estack *st = tev_err_new();
  if (lock.acquire(home.c_str(), 0)) {
    keDatHomeOpenToGroup(home.c_str(), log);
    keSpoolRecoverStaging(&spool, home.c_str(), st);
    keDatHomeCleanupWriteFolders(home.c_str(), nullptr, st);
  }
  lock.share();
  spool.sync();
  tev_err_free(st);
  tev_file_share_reset();
}

void run_starts(benchmark::State &state, bool shared, bool first) {
  Tree &t = tree(shared);
  tevqKesaLog log(t.home.c_str());
  start_work(t.home, log);  // the first start's repair, outside the figures
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      unlink((t.home + "/etc/kesa.share").c_str());
      state.ResumeTiming();
    }
    start_work(t.home, log);
  }
  state.counters["files/s"] =
      benchmark::Counter(double(kPeriods) * kFilesPerPeriod * double(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_StartPrivate(benchmark::State &state) { run_starts(state, false, false); }
void BM_StartShared(benchmark::State &state) { run_starts(state, true, false); }
void BM_FirstStartShared(benchmark::State &state) { run_starts(state, true, true); }

BENCHMARK(BM_StartPrivate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStartShared)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_StartShared", "BM_StartPrivate", 1.10);
    r.shown("BM_FirstStartShared", "BM_StartPrivate");
  });
}
