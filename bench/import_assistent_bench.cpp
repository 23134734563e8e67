// Import assistant figures in rows per second: a CSV file of 100,000 rows by
// 30 columns read by the file page into its import table and preview (with
// the fixed cost of the page), read by the reader alone (line ends, lines,
// decoding, field splitting), beside cutting the same bytes into lines and
// fields with plain string functions. The file page also reads the first
// 10,000 rows of the file: the ratio line checks that its time grows
// linearly with the rows (the 100,000-row load at most 12 times the
// 10,000-row load).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "ke_bench_gui.h"
#include "ke_bench_ratio.h"
#include "ke_fake_kesa.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaImportAssistentReader.h"

namespace {

constexpr int kAssBenchRows = 100000;
constexpr int kAssBenchSmallRows = 10000;
constexpr int kAssBenchCols = 30;

// The file of rows lines: a header line and rows - 1 data lines.
std::string assBenchBytes(int rows) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(rows) * kAssBenchCols * 9);
  for (int c = 0; c < kAssBenchCols; ++c) bytes += (c ? ";Feld" : "Personalnummer") + std::to_string(c);
  bytes += "\r\n";
  for (int r = 1; r < rows; ++r) {
    bytes += std::to_string(r);
    for (int c = 1; c < kAssBenchCols; ++c) bytes += ";\"W" + std::to_string((r * 31 + c) % 9973) + "\"";
    bytes += "\r\n";
  }
  return bytes;
}

struct AssBenchData {
  keFakeKesa kesa;
  std::string bytes = assBenchBytes(kAssBenchRows);
  std::string path = kesa.dir().file("bench.csv");
  std::string smallPath = kesa.dir().file("bench10000.csv");
  AssBenchData() {
    std::ofstream(path, std::ios::binary) << bytes;
    std::ofstream(smallPath, std::ios::binary) << assBenchBytes(kAssBenchSmallRows);
  }
};

AssBenchData &assBenchData() {
  static AssBenchData d;
  return d;
}

void BM_FilePageReadsIntoImportTable(benchmark::State &state, int rows) {
  AssBenchData &d = assBenchData();
  const std::string &path = rows == kAssBenchRows ? d.path : d.smallPath;
  for (auto _ : state) {
    tevqKesaImportAssistent w(&d.kesa, nullptr);
    w.filePage()->fileNameEdit()->setText(QString::fromStdString(path));
    w.filePage()->loadButton()->click();
    if (w.filePage()->numRows() != rows) state.SkipWithError("row count");
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReaderAlone(benchmark::State &state) {
  AssBenchData &d = assBenchData();
  for (auto _ : state) {
    keImpAssTable t;
    keImpAssReadBytes(d.bytes, "UTF-8", QStringLiteral(";"), t);
    benchmark::DoNotOptimize(t.columns);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(kAssBenchRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainLinesAndFields(benchmark::State &state) {
  AssBenchData &d = assBenchData();
  for (auto _ : state) {
    std::size_t fields = 0, pos = 0;
    while (pos < d.bytes.size()) {
      std::size_t nl = d.bytes.find('\n', pos);
      if (nl == std::string::npos) nl = d.bytes.size();
      for (std::size_t s = pos; s < nl; ++s) fields += d.bytes[s] == ';';
      ++fields;
      pos = nl + 1;
    }
    benchmark::DoNotOptimize(fields);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(kAssBenchRows), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BM_FilePageReadsIntoImportTable, rows100000, kAssBenchRows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilePageReadsIntoImportTable, rows10000, kAssBenchSmallRows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLinesAndFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  keBenchGuiApp();
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_FilePageReadsIntoImportTable/rows100000",
             "BM_FilePageReadsIntoImportTable/rows10000", 12.0);
  });
}
