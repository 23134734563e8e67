// Merging 200 small PDFs (one to three pages each): our merger beside
// "qpdf --empty --pages ... -- out.pdf" on the same files; the ratio line
// (wall clock: qpdf is a child process): at most 1.5 times qpdf's time.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ke_bench_ratio.h"
#include "pdf_fixture.h"
#include "tev_estack.h"
#include "tevqPdfDoc.h"

namespace {

// Writes small PDFs into a temporary folder on first use and merges them, in the same order, with
// our merger and with qpdf. A third benchmark merges a single long file of 100 or 1,000 pages to
// show how the cost grows with the page count. All inputs are written before the timing loops, and
// the folder is removed when the program exits normally. main compares only the first two, by
// wall-clock time.
constexpr int kFiles = 200;

struct Inputs {
  std::filesystem::path dir;
  std::vector<std::string> files;
  Inputs() {
    // mkdtemp replaces the X characters in place, so the template has to be a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "ke-bench-pdf-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    for (int i = 0; i < kFiles; i++) {
      std::vector<std::string> texts;
      // Gives i % 3 + 1 pages: file 0 has one, file 5 has three. The 200 files hold 399 pages
      // together.
      for (int p = 0; p <= i % 3; p++)
        texts.push_back("Lohnabrechnung " + std::to_string(i) + " Seite " + std::to_string(p + 1));
      std::string path = (dir / ("in" + std::to_string(i) + ".pdf")).string();
      FILE *fp = fopen(path.c_str(), "wb");
      std::string bytes = pdf_fixture_pages(texts);
      fwrite(bytes.data(), 1, bytes.size(), fp);
      fclose(fp);
      files.push_back(path);
    }
  }
  ~Inputs() { std::filesystem::remove_all(dir); }
};

Inputs &inputs() {
  static Inputs in;
  return in;
}

void BM_MergeTevqPdfDoc(benchmark::State &state) {
  Inputs &in = inputs();
  std::string out = (in.dir / "merged.pdf").string();
  for (auto _ : state) {
    // Error stack and document are new in each iteration, so making them is part of the measured
    // time.
    tev_el_estack *st = tev_err_new();
    tevqPdfDoc doc(out.c_str(), st);
    for (const auto &f : in.files)
      if (doc.addPDF(f.c_str(), 0) != 0) state.SkipWithError("addPDF fails");
    if (doc.exec() != 0) state.SkipWithError("exec fails");
    tev_err_free(st);
  }
  // Takes the total over all iterations, whereas the counter below takes the files of one
  // iteration; both lead to the same rate.
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MergeTevqPdfDoc)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeQpdf(benchmark::State &state) {
  Inputs &in = inputs();
  std::string cmd = "qpdf --empty --pages";
  for (const auto &f : in.files) cmd += " " + f;
  cmd += " -- " + (in.dir / "qpdf.pdf").string();
  for (auto _ : state) {
    if (system(cmd.c_str()) != 0) state.SkipWithError("qpdf fails");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MergeQpdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// One long input: the page list of a file is walked once per page.
void BM_MergeOneLongFile(benchmark::State &state) {
  Inputs &in = inputs();
  const int pages = static_cast<int>(state.range(0));
  std::vector<std::string> texts;
  for (int p = 0; p < pages; p++) texts.push_back("Seite " + std::to_string(p + 1));
  // The page count is part of the name, so the two cases do not overwrite each other's input.
  std::string path = (in.dir / ("long" + std::to_string(pages) + ".pdf")).string();
  FILE *fp = fopen(path.c_str(), "wb");
  std::string bytes = pdf_fixture_pages(texts);
  fwrite(bytes.data(), 1, bytes.size(), fp);
  fclose(fp);
  std::string out = (in.dir / "merged-long.pdf").string();
  for (auto _ : state) {
    tev_el_estack *st = tev_err_new();
    tevqPdfDoc doc(out.c_str(), st);
    if (doc.addPDF(path.c_str(), 0) != 0 || doc.exec() != 0) state.SkipWithError("merge fails");
    tev_err_free(st);
  }
  // With a constant cost per page, both cases show about the same figure; a lower one at 1,000
  // pages means that the cost per page grows with the length.
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MergeOneLongFile)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    // If qpdf takes 100 ms, our merger may take 150 ms.
    r.slower("BM_MergeTevqPdfDoc", "BM_MergeQpdf", 1.5);
  });
}
