// Folders/s of the employee chooser's company list (500 companies with 60
// period folders each) and employee files/s of the personnel-number
// suggestion (36 period folders of 5,000 employee files), each beside a
// plain listing of the same folders (opendir/readdir of every entry).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ke_bench_gui.h"
#include "ke_bench_ratio.h"
#include "ke_fake_kesa.h"
#include "tevqKesaPersSelect.h"
#include "tevqKesaPnrVorschlag.h"
#include "tevqKesaSpool.h"

namespace {

// Times two folder scans of the program against bare readdir loops over the same directories.
// tree() builds the data on disk at its first call, and the four benchmarks then share it and only
// read it, so their order does not matter. Each scan and its plain listing use the same counter
// formula, which makes their rates directly comparable. main creates the GUI application first,
// then runs the benchmarks and names the two pairs to compare, each with the factor 3.0.
constexpr int kFirmen = 500;
constexpr int kZr = 60;
constexpr int kPnrYears = 3;
constexpr int kPnrPerFolder = 5000;

// An existing directory counts as success; any other failure ends the process, since a partial
// tree would give wrong rates.
void mkdirOrDie(const std::string &dir) {
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) abort();
}

// The data directories, made once.
struct Tree {
  keFakeKesa firmen;  // 500 companies x 60 periods, empty folders
  keFakeKesa pnr;     // company 100, 36 periods of 5,000 employee files
  std::vector<std::string> firmaDirs;
  std::vector<std::string> pnrDirs;

  Tree() {
    const std::string root = firmen.spoolDir();
    for (int f = 1; f <= kFirmen; ++f) {
      char name[16];
      snprintf(name, sizeof name, "/%06d", f);
      const std::string dir = root + name;
      mkdirOrDie(dir);
      firmaDirs.push_back(dir);
      for (int z = 0; z < kZr; ++z) {
        // Splits the running month into year and month: z = 0 gives /202101, z = 13 gives /202202
        // and z = 59 gives /202512. With the terminator that is 8 bytes, so name has room.
        snprintf(name, sizeof name, "/%04d%02d", 2021 + z / 12, z % 12 + 1);
        mkdirOrDie(dir + name);
      }
    }
    pnr.setCurrent(100, 2025, 12);
    // Starts at 2025 - 3 + 1 = 2023, so the loops make 36 folders up to 12/2025.
    for (int y = 2025 - kPnrYears + 1; y <= 2025; ++y) {
      for (int mo = 1; mo <= 12; ++mo) {
        const std::string dir = pnr.spool()->dirName(100, y, mo);
        if (pnr.spool()->mkdir(dir.c_str()) != 0) abort();
        pnrDirs.push_back(dir);
        for (int i = 1; i <= kPnrPerFolder; ++i) {
          const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, i, 0, 0, dir.c_str());
          // The files are created without content, 180,000 in all; only their names carry
          // information.
          const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
          if (fd < 0) abort();
          ::close(fd);
        }
      }
    }
  }
};

// Built on the first call and kept until the process ends. The benchmarks call this before their
// loops, so building is not timed, and repeated runs of a benchmark function reuse the tree.
Tree &tree() {
  static std::unique_ptr<Tree> t = std::make_unique<Tree>();
  return *t;
}

// Counts the entries that do not begin with a dot, which also drops "." and "..". With descend
// each entry is opened as a directory and closed again unread; an entry that cannot be opened is
// still counted.
size_t plainListing(const std::vector<std::string> &dirs, bool descend) {
  size_t n = 0;
  for (const std::string &d : dirs) {
    DIR *dir = opendir(d.c_str());
    if (!dir) abort();
    while (const dirent *e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      ++n;
      if (descend) {
        DIR *sub = opendir((d + "/" + e->d_name).c_str());
        if (sub) closedir(sub);
      }
    }
    closedir(dir);
  }
  return n;
}

void BM_FirmaList(benchmark::State &state) {
  Tree &t = tree();
  for (auto _ : state) {
    auto list = tevqKesaPersSelect::listFirmen(t.firmen.spoolDir(), nullptr);
    // A wrong count means the timing is worthless. SkipWithError does not leave the loop by
    // itself, hence the break.
    if (list.size() != kFirmen) {
      state.SkipWithError("list");
      break;
    }
    benchmark::DoNotOptimize(list.data());
  }
  // One iteration covers 500 company folders and 500 x 60 period folders, that is 500 x 61 =
  // 30,500.
  state.counters["folders/s"] = benchmark::Counter(
      double(kFirmen) * (kZr + 1) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FirmaPlainListing(benchmark::State &state) {
  Tree &t = tree();
  std::vector<std::string> root{t.firmen.spoolDir()};
  for (auto _ : state) {
    size_t n = plainListing(root, false) + plainListing(t.firmaDirs, false);
    benchmark::DoNotOptimize(n);
  }
  state.counters["folders/s"] = benchmark::Counter(
      double(kFirmen) * (kZr + 1) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PnrVorschlag(benchmark::State &state) {
  Tree &t = tree();
  // One byte per personnel number, indexed by the number itself; the + 1 makes kMaxPnr a valid
  // index.
  std::vector<unsigned char> used(tevqKesaPnrVorschlag::kMaxPnr + 1);
  for (auto _ : state) {
    // Clears the marks of the previous iteration, so that each one starts from an empty table. The
    // clearing is part of the measured time.
    std::fill(used.begin(), used.end(), 0);
    tevqKesaPnrVorschlag::markUsed(t.pnr.spool(), 100, 2025, used.data());
    auto ranges = tevqKesaPnrVorschlag::buildRanges(used.data());
    if (ranges.size() != 2) {
      state.SkipWithError("ranges");
      break;
    }
  }
  state.counters["files/s"] =
      benchmark::Counter(double(t.pnrDirs.size()) * kPnrPerFolder * double(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_PnrPlainListing(benchmark::State &state) {
  Tree &t = tree();
  for (auto _ : state) {
    size_t n = plainListing(t.pnrDirs, false);
    benchmark::DoNotOptimize(n);
  }
  state.counters["files/s"] =
      benchmark::Counter(double(t.pnrDirs.size()) * kPnrPerFolder * double(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FirmaList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirmaPlainListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PnrVorschlag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PnrPlainListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  keBenchGuiApp();
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_FirmaList", "BM_FirmaPlainListing", 3.0);
    r.slower("BM_PnrVorschlag", "BM_PnrPlainListing", 3.0);
  });
}
