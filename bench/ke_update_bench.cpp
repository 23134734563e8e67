// The update check: the digests of 2,000 installed files (500 MB) compared
// with an update index, against md5sum over the same files; and the tree
// copy of the data-directory move over a 1 GB tree, against cp -a. Both run
// with the real file system in a temporary folder.

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ke_bench_files.h"
#include "ke_bench_ratio.h"
#include "ke_xml_ke_update.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaKeUpdate.h"

namespace {

// Times two pairs over one fixture on disk: the digest check against md5sum, and the tree copy
// against cp -a. The first benchmark to run builds the fixture before its timing loop, and the
// others reuse it. Both sides of a pair take their MB/s from the same byte count, which the
// fixture adds up while writing. The check pair only reads, while each copy benchmark has its own
// destination below the root and removes it before every iteration. main turns the wall-clock
// times into two ratio lines.
constexpr int kKeUpdBenchFiles = 2000;
constexpr long kKeUpdBenchFileBytes = 250 * 1000;  // 2,000 x 250 KB = 500 MB
constexpr int kKeUpdBenchCopyFolders = 40;
constexpr int kKeUpdBenchCopyFiles = 100;
constexpr long kKeUpdBenchCopyBytes = 256 * 1000;  // 40 x 100 x 256 KB = 1 GB

// Fills the file with the low byte of each generator value. A short write aborts, because the MB/s
// figures count the full size of every file.
void keupdbench_write(const std::string &path, long bytes, std::mt19937 &gen) {
  std::string data(static_cast<size_t>(bytes), '\0');
  for (char &c : data) c = static_cast<char>(gen());
  FILE *out = fopen(path.c_str(), "wb");
  if (!out || fwrite(data.data(), 1, data.size(), out) != data.size()) abort();
  fclose(out);
}

struct KeUpdBenchFixture {
  std::string root;
  ke_xml_ke_update *index = nullptr;
  long long checkBytes = 0, copyBytes = 0;

  KeUpdBenchFixture() {
    root = keBenchTempDir("/tmp/ke-update-bench-XXXXXX");
    // The fixed seed gives the same bytes in every run. One generator serves all files in turn, so
    // their contents differ from each other.
    std::mt19937 gen(7);
    tev_el_estack *st = tev_err_new();
    // Installed program files and an index whose digests match them (no update).
    mkdir((root + "/prog").c_str(), 0755);
    mkdir((root + "/prog/bin").c_str(), 0755);
    mkdir((root + "/dat").c_str(), 0755);
    index = static_cast<ke_xml_ke_update *>(ke_xml_ke_update_new(nullptr, nullptr));
    index->version = tev_strdup("25.0.5");
    for (int i = 0; i < kKeUpdBenchFiles; ++i) {
      // The index holds the path below the program folder: i = 7 gives "bin/file7.dll", stored on
      // disk as root/prog/bin/file7.dll.
      std::string name = "bin/file" + std::to_string(i) + ".dll";
      std::string path = root + "/prog/" + name;
      keupdbench_write(path, kKeUpdBenchFileBytes, gen);
      auto *e = static_cast<ke_xml_ke_update_file *>(ke_xml_ke_update_file_new(nullptr, nullptr));
      e->fname = tev_strdup(name.c_str());
      // The digest is taken from the file just written, so index and disk agree and the timed
      // check must find nothing to update.
      e->md5 = tev_strdup(tevqKesaKeUpdate::getMd5(path.c_str(), st));
      tev_xml2_el_list_append(&index->file_list, e);
      checkBytes += kKeUpdBenchFileBytes;
    }
    // A data directory of 1 GB.
    mkdir((root + "/tree").c_str(), 0755);
    for (int d = 0; d < kKeUpdBenchCopyFolders; ++d) {
      std::string dir = root + "/tree/" + std::to_string(100000 + d);
      mkdir(dir.c_str(), 0755);
      for (int f = 0; f < kKeUpdBenchCopyFiles; ++f) {
        keupdbench_write(dir + "/f" + std::to_string(f) + ".xml", kKeUpdBenchCopyBytes, gen);
        copyBytes += kKeUpdBenchCopyBytes;
      }
    }
    tev_err_free(st);
  }
  ~KeUpdBenchFixture() {
    ke_xml_ke_update_free(index);
    tev_el_estack *st = tev_err_new();
    tev_rmdir(root.c_str(), st);
    tev_err_free(st);
  }
};

KeUpdBenchFixture &keupdbench_fixture() {
  static KeUpdBenchFixture f;
  return f;
}

// Call this after the loop, when state.iterations() holds the final count. kIsRate divides by the
// elapsed time: 2 iterations over 500 MB in 1 s give 1000 MB/s.
void keupdbench_rate(benchmark::State &state, long long bytes) {
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_KeUpdateCheck(benchmark::State &state) {
  KeUpdBenchFixture &f = keupdbench_fixture();
  tev_el_estack *st = tev_err_new();
  const std::string home = f.root + "/prog", dat = f.root + "/dat";
  for (auto _ : state) {
    bool documents = false;
    // Version 25.0.4 is passed against an index of 25.0.5, but all digests match, so any update
    // found is an error. RatioReporter passes over runs with an error, so their times enter no
    // ratio.
    if (tevqKesaKeUpdate::compareIndex(f.index, false, home.c_str(), dat.c_str(), "25.0.4",
                                       &documents, st) != 0 ||
        tevqKesaKeUpdate::hasUpdates(f.index, false))
      state.SkipWithError("the check failed or found updates");
  }
  tev_err_free(st);
  keupdbench_rate(state, f.checkBytes);
}

void BM_Md5sum(benchmark::State &state) {
  KeUpdBenchFixture &f = keupdbench_fixture();
  // -print0 and -0 belong together. The pipeline's status is that of xargs, which is non-zero if
  // an md5sum call fails.
  const std::string cmd = "cd '" + f.root + "/prog' && find bin -type f -print0 | xargs -0 md5sum > /dev/null";
  for (auto _ : state)
    if (system(cmd.c_str()) != 0) state.SkipWithError("md5sum failed");
  keupdbench_rate(state, f.checkBytes);
}

void BM_KeUpdateCpDir(benchmark::State &state) {
  KeUpdBenchFixture &f = keupdbench_fixture();
  const std::string src = f.root + "/tree", dst = f.root + "/copy_ours";
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    state.PauseTiming();
    tev_rmdir(dst.c_str(), st);
    // There is no copy to remove in the first iteration, so whatever the removal reported is
    // dropped before the timed part.
    tev_err_clear(st);
    state.ResumeTiming();
    bool cancelled = false;
    if (tevqKesaKeUpdate::cpDir(src.c_str(), dst.c_str(), "Datenverzeichnis", &cancelled, false) !=
            0 ||
        cancelled)
      state.SkipWithError("cpDir failed");
  }
  tev_rmdir(dst.c_str(), st);
  tev_err_free(st);
  keupdbench_rate(state, f.copyBytes);
}

void BM_CpA(benchmark::State &state) {
  KeUpdBenchFixture &f = keupdbench_fixture();
  const std::string dst = f.root + "/copy_cp";
  // The old copy has to go first: with an existing destination, cp -a would put the tree inside it
  // as copy_cp/tree. rm -rf also succeeds when there is nothing to remove.
  const std::string cmd = "rm -rf '" + dst + "'";
  const std::string cp = "cp -a '" + f.root + "/tree' '" + dst + "'";
  for (auto _ : state) {
    state.PauseTiming();
    if (system(cmd.c_str()) != 0) abort();
    state.ResumeTiming();
    if (system(cp.c_str()) != 0) state.SkipWithError("cp -a failed");
  }
  if (system(cmd.c_str()) != 0) abort();
  keupdbench_rate(state, f.copyBytes);
}

BENCHMARK(BM_KeUpdateCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeUpdateCpDir)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpA)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // The copy shows its progress dialog; no display is needed for that.
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Stands before the benchmark set-up so that Qt takes its own options out of argc and argv
  // first.
  QApplication app(argc, argv);
  // Wall-clock time: md5sum and cp run as child processes.
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    // Names are given without the suffix that UseRealTime adds to the printed name, as keep()
    // stores the bare function name. If md5sum takes 1.0 s, the check may take 1.25 s: 1.0 / 1.25
    // = 0.8.
    r.faster("BM_KeUpdateCheck", "BM_Md5sum", 0.8);
    r.faster("BM_KeUpdateCpDir", "BM_CpA", 0.5);
  });
}
