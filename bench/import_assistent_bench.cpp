// Import assistant figures in rows per second: a CSV file of 100,000 rows by
// 30 columns read by the file page into its import table and preview (with
// the fixed cost of the page), read by the reader alone (line ends, lines,
// decoding, field splitting), beside cutting the same bytes into lines and
// fields with plain string functions.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "ke_bench_gui.h"
#include "ke_fake_kesa.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaImportAssistentReader.h"

namespace {

constexpr int kAssBenchRows = 100000;
constexpr int kAssBenchCols = 30;

struct AssBenchData {
  keFakeKesa kesa;
  std::string path;
  std::string bytes;
  AssBenchData() {
    bytes.reserve(static_cast<std::size_t>(kAssBenchRows) * kAssBenchCols * 9);
    for (int c = 0; c < kAssBenchCols; ++c) bytes += (c ? ";Feld" : "Personalnummer") + std::to_string(c);
    bytes += "\r\n";
    for (int r = 1; r < kAssBenchRows; ++r) {
      bytes += std::to_string(r);
      for (int c = 1; c < kAssBenchCols; ++c) bytes += ";\"W" + std::to_string((r * 31 + c) % 9973) + "\"";
      bytes += "\r\n";
    }
    path = kesa.dir().file("bench.csv");
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

AssBenchData &assBenchData() {
  static AssBenchData d;
  return d;
}

void BM_FilePageReadsIntoImportTable(benchmark::State &state) {
  AssBenchData &d = assBenchData();
  for (auto _ : state) {
    tevqKesaImportAssistent w(&d.kesa, nullptr);
    w.filePage()->fileNameEdit()->setText(QString::fromStdString(d.path));
    w.filePage()->loadButton()->click();
    if (w.filePage()->numRows() != kAssBenchRows) state.SkipWithError("row count");
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(kAssBenchRows), benchmark::Counter::kIsIterationInvariantRate);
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

BENCHMARK(BM_FilePageReadsIntoImportTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLinesAndFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
