// The data page of the import assistant in rows per second: the table filled
// from an import table of 10,000 and of 100,000 CSV lines (every value
// converted, every row checked, duplicate personnel numbers counted) beside
// reading the same file into the import table with the file page's reader
// (ISO 8859-1, ";"), which the wizard does before. The time from 10,000 to 100,000 rows should grow
// linearly (ratio line: at most 12 times).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ke_bench_gui.h"
#include "ke_bench_import_scratch.h"
#include "ke_bench_ratio.h"
#include "tevqKesaImportAssistentData.h"
#include "tevqKesaImportAssistentReader.h"

namespace {

struct ImpDataBench : keBenchImportScratch {
  std::map<int, std::string> files;

  ImpDataBench() {
    writePeriod();
  }
  const std::string &file(int rows) {
    std::string &path = files[rows];
    if (!path.empty()) return path;
    path = kesa.dir().file("bench-" + std::to_string(rows) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "Nr;Name;Vorname;Geburt;Eintritt;StKl;Kinder;Lohn;IBAN;SV\n";
    for (int r = 1; r <= rows; ++r)
      out << r << ";Muster" << r << ";\"Max; Moritz\";01.02.1980;01.03.2025;" << 1 + r % 5
          << ";1,5;12,50;DE02120300000000202051;1111\n";
    return path;
  }
};

ImpDataBench &impDataBench() {
  static ImpDataBench d;
  return d;
}

// The file as the file page reads it.
void impDataBenchRead(const std::string &path, keImpAssTable &table) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  keImpAssReadBytes(std::move(bytes), "ISO-8859-1", QStringLiteral(";"), table);
}

std::vector<std::vector<std::string>> impDataBenchLines(const std::string &path) {
  keImpAssTable table;
  impDataBenchRead(path, table);
  std::vector<std::vector<std::string>> lines;
  for (const QStringList &row : table.rows) {
    std::vector<std::string> line;
    for (const QString &c : row) line.push_back(c.toLatin1().toStdString());
    lines.push_back(std::move(line));
  }
  return lines;
}

keImpDataSource impDataBenchSource(int rows) {
  keImpDataSource s;
  s.lines = impDataBenchLines(impDataBench().file(rows));
  s.header = "1";
  s.numFmt = "1234,56";
  s.dateFmt = "DD.MM.YYYY";
  s.mapping = {{"Nr", "PNR", "Personalnummer"},       {"Name", "NAME", "Name"},
               {"Vorname", "VNAME", "Vorname"},       {"Geburt", "GDAT", "Geburtsdatum"},
               {"Eintritt", "EDAT", "Eintrittsdatum"}, {"StKl", "STKL", "Steuerklasse"},
               {"Kinder", "KINDFB", "Kinderfreibetrag"}, {"Lohn", "STDSATZ", "Stundensatz"},
               {"IBAN", "IBAN", "IBAN"},             {"SV", "SVS", "SV-Schlüssel"}};
  return s;
}

void BM_ImportDataPageFill(benchmark::State &state) {
  const int rows = static_cast<int>(state.range(0));
  keImpDataSource src = impDataBenchSource(rows);
  for (auto _ : state) {
    tevqKesaImportAssistentData page(nullptr, &impDataBench().kesa);
    page.fill(src);
    if (page.rowCount() != rows || !page.isTicked(rows - 1)) {
      state.SkipWithError("fill");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ImportFileRead(benchmark::State &state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string &path = impDataBench().file(rows);
  for (auto _ : state) {
    keImpAssTable table;
    impDataBenchRead(path, table);
    if (static_cast<int>(table.rows.size()) != rows + 1) {
      state.SkipWithError("read");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_ImportDataPageFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFileRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  keBenchGuiApp();
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_ImportDataPageFill/100000", "BM_ImportDataPageFill/10000", 12.0);
    r.slower("BM_ImportDataPageFill/100000", "BM_ImportFileRead/100000", 50.0);
  });
}
