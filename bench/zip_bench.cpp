// Packing and unpacking a tree shaped like a data directory (2,000 small XML
// files in company and period folders) with our ZIP writer and reader, and the
// same work done by Info-ZIP's zip and unzip in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ke_bench_files.h"
#include "ke_bench_ratio.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_zip.h"

namespace {

// All four benchmarks share one Fixture, which writes the tree and one archive of it on first use
// and removes both at normal exit. The two create benchmarks pack root/dat into an output file of
// their own beside it. The two extract benchmarks go through extractInto and unpack the same
// prebuilt archive, so both readers get identical input. counters() then turns the tree's totals
// into rates, and main hands the extract pair to the ratio reporter.
constexpr int kCompanies = 20;
constexpr int kPeriods = 4;
constexpr int kFilesPerPeriod = 25;  // 20 x 4 x 25 = 2,000 files

struct Fixture {
  std::string root;     // temporary folder
  std::string archive;  // our archive of root/dat
  long long bytes = 0;
  int files = 0;

  Fixture() {
    root = keBenchTempDir("/tmp/ke-zip-bench-XXXXXX");
    // The fixed seed gives the same record counts in every run, so sizes and rates stay comparable
    // between runs.
    std::mt19937 gen(1);
    const std::string record =
        "<PERSONAL PNR=\"%d\"><NAME>Mustermann</NAME><VORNAME>Erika</VORNAME>"
        "<STRASSE>Hauptstrasse 1</STRASSE><LA_LIST><LA NR=\"100\" BETRAG=\"2345.67\"/>"
        "</LA_LIST></PERSONAL>\n";
    mkdir((root + "/dat").c_str(), 0755);
    for (int c = 0; c < kCompanies; c++) {
      std::string company = root + "/dat/" + std::to_string(100000 + c);
      mkdir(company.c_str(), 0755);
      for (int p = 0; p < kPeriods; p++) {
        std::string period = company + "/2024" + std::to_string(10 + p);
        mkdir(period.c_str(), 0755);
        for (int f = 0; f < kFilesPerPeriod; f++) {
          std::string text;
          // gen() % 20 is 0 to 19, so a file holds 2 to 21 records and is never empty.
          int records = 2 + static_cast<int>(gen() % 20);
          for (int r = 0; r < records; r++) text += record;
          FILE *out = fopen((period + "/pers_" + std::to_string(f) + ".xml").c_str(), "wb");
          fwrite(text.data(), 1, text.size(), out);
          fclose(out);
          bytes += static_cast<long long>(text.size());
          files++;
        }
      }
    }
    archive = root + "/ours.zip";
    tev_el_estack *st = tev_err_new();
    // Without this archive the extract benchmarks have no input, so a failure ends the whole
    // program.
    if (tev_zip_create2(archive.c_str(), root.c_str(), "dat", st)) abort();
    tev_err_free(st);
  }
  ~Fixture() {
    tev_el_estack *st = tev_err_new();
    // The tree, ours.zip and the benchmarks' outputs all lie below root, so this one call covers
    // them. abort() runs no destructors and leaves the folder behind.
    tev_rmdir(root.c_str(), st);
    tev_err_free(st);
  }
};

Fixture &fixture() {
  static Fixture f;
  return f;
}

void counters(benchmark::State &state) {
  const Fixture &f = fixture();
  // kIsRate divides by the elapsed time: 2,000 files in 10 iterations over 5 s give 4,000 files/s.
  // Call this after the loop, when the iteration count is final.
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(f.files) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(f.bytes) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void run(const std::string &command) {
  // A failed command would otherwise count as a very fast run.
  if (system(command.c_str()) != 0) abort();
}

void BM_TevZipCreate(benchmark::State &state) {
  Fixture &f = fixture();
  std::string out = f.root + "/bench.zip";
  tev_el_estack *st = tev_err_new();
  for (auto _ : state)
    if (tev_zip_create2(out.c_str(), f.root.c_str(), "dat", st)) state.SkipWithError("create failed");
  tev_err_free(st);
  unlink(out.c_str());
  counters(state);
}

void BM_InfoZipCreate(benchmark::State &state) {
  Fixture &f = fixture();
  std::string out = f.root + "/cli.zip";
  for (auto _ : state) {
    // zip updates an archive it finds; without the unlink, each pass after the first would measure
    // an update instead of a creation.
    unlink(out.c_str());
    // The cd happens in the child shell, so this process keeps its working directory.
    run("cd " + f.root + " && zip -q -r -6 cli.zip dat");
  }
  unlink(out.c_str());
  counters(state);
}

// Extracts the archive into the folder root/target, emptied (untimed) before
// every run.
template <class Extract>
void extractInto(benchmark::State &state, const char *target, Extract extract) {
  Fixture &f = fixture();
  const std::string dir = f.root + "/" + target;
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    state.PauseTiming();
    tev_rmdir(dir.c_str(), st);
    // The folder does not exist before the first pass; whatever tev_rmdir leaves on the stack must
    // not reach the extraction.
    tev_err_clear(st);
    state.ResumeTiming();
    extract(f, dir, st);
  }
  tev_err_free(st);
  counters(state);
}

void BM_TevZipExtract(benchmark::State &state) {
  extractInto(state, "x_ours", [&state](Fixture &f, const std::string &dir, tev_el_estack *st) {
    if (tev_zip_extract(f.archive.c_str(), dir.c_str(), st)) state.SkipWithError("extract failed");
  });
}

void BM_InfoUnzipExtract(benchmark::State &state) {
  extractInto(state, "x_cli", [](Fixture &f, const std::string &dir, tev_el_estack *) {
    // With -o unzip overwrites without asking, so it cannot stop at a prompt.
    run("unzip -q -o " + f.archive + " -d " + dir);
  });
}

BENCHMARK(BM_TevZipCreate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZipCreate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TevZipExtract)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoUnzipExtract)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // Wall-clock time: unzip runs as a child process.
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.faster("BM_TevZipExtract", "BM_InfoUnzipExtract", 1.0);
  });
}
