// Data import figures in MB/s of the import file: the CSV turnover filter
// recognising a file of 10^6 turnover lines for 10,000 employees followed by
// the validation of the list against their employee files, beside reading
// the lines and splitting them into fields alone. And in employee files per
// second: merging one turnover each into 2,000 employee files (process),
// beside reading and writing those files with the record functions alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QString>

#include "ke_bench_gui.h"
#include "ke_bench_import_scratch.h"
#include "ke_bench_split_lines.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesaDataImpFilterUmsCSV.h"
#include "tevqKesaSpool.h"

namespace {

// With 1,000,000 lines dealt out in turn, each employee gets 100 of them.
constexpr int kImportBenchEmployees = 10000;
constexpr int kImportBenchLines = 1000000;
constexpr int kImportBenchProcessed = 2000;  // employees of the process file

// The filter's own line reader, reachable from here.
class ImportBenchFilter : public tevqKesaDataImpFilterUmsCSV {
 public:
  using tevqKesaDataImpFilterUmsCSV::tevqKesaDataImpFilterUmsCSV;
  using tevqKesaDataImpFilter::readLine;
};

// Two import files over one period of 10,000 employees: the large one is matched and validated,
// the small one is processed. All benchmarks share the employee files, so what process() writes is
// what later ones read.
struct ImportBenchData : keBenchImportScratch {
  std::string path;
  double bytes = 0;

  ImportBenchData() {
    // The employees must be in the company before writePeriod(), and their numbers must cover
    // those in the import lines, or validation has no employee file to match.
    for (int pnr = 1; pnr <= kImportBenchEmployees; ++pnr)
      company.addEmployee(pnr, "Muster", "Max");
    writePeriod();
    path = kesa.dir().file("bench-umsatz.csv");
    std::ofstream out(path, std::ios::binary);
    char line[64];
    for (int i = 0; i < kImportBenchLines; ++i) {
      // For i = 12345 this gives employee 2346 and the amount 745,45, as 12345 % 900 is 645. The
      // longest line has 24 characters and fits the buffer.
      std::snprintf(line, sizeof line, "U;%d;100;%d,%02d;;;;\r\n",
                    i % kImportBenchEmployees + 1, 100 + i % 900, i % 100);
      out << line;
    }
    // Closing writes out what is still buffered; the size taken next would otherwise be too small
    // and the MB/s with it.
    out.close();
    bytes = static_cast<double>(std::filesystem::file_size(path));
    processPath = kesa.dir().file("bench-process.csv");
    std::ofstream proc(processPath, std::ios::binary);
    for (int pnr = 1; pnr <= kImportBenchProcessed; ++pnr) {
      // One line per employee, so process() has to report exactly 2,000 imported. Employee 2000
      // gets 300,00.
      std::snprintf(line, sizeof line, "U;%d;100;%d,00;;;;\r\n", pnr, 100 + pnr % 900);
      proc << line;
    }
  }
  // Constructed before the constructor's body runs although declared after it, so the assignment
  // there is in order.
  std::string processPath;
};

ImportBenchData &importBenchData() {
  static ImportBenchData d;
  return d;
}

void BM_ImportMatchAndValidate(benchmark::State &state) {
  ImportBenchData &d = importBenchData();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    // A new filter for each pass, so match() starts without the lines of the pass before;
    // validate() then works on what match() has read.
    ImportBenchFilter f(&d.kesa, st, d.path.c_str());
    bool found = false;
    if (f.match(found, nullptr) != 0 || !found) {
      state.SkipWithError("match");
      break;
    }
    bool ok = false;
    QString messages;
    if (f.validate(ok, messages) != 0 || !ok) {
      state.SkipWithError("validate");
      break;
    }
  }
  tev_err_free(st);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

// Reads the same large file as BM_ImportMatchAndValidate, so the gap between the two MB/s figures
// is the cost of recognising and validating. The line and field buffers live outside the loop and
// are reused.
void BM_ReadAndSplitLines(benchmark::State &state) {
  ImportBenchData &d = importBenchData();
  tev_el_estack *st = tev_err_new();
  std::string line;
  std::vector<std::string> fields;
  for (auto _ : state) keBenchSplitLines<ImportBenchFilter>(d.path, 16, '"', st, line, fields);
  tev_err_free(st);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

void BM_ImportProcess(benchmark::State &state) {
  ImportBenchData &d = importBenchData();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    // process() needs a filter that has matched and validated its file, so both steps run with the
    // clock stopped and only the merging is timed, together with the filter's destruction at the
    // end of the pass.
    state.PauseTiming();
    ImportBenchFilter f(&d.kesa, st, d.processPath.c_str());
    bool found = false, ok = false;
    QString messages;
    if (f.match(found, nullptr) != 0 || !found || f.validate(ok, messages) != 0 || !ok) {
      state.SkipWithError("match/validate");
      break;
    }
    state.ResumeTiming();
    int changed = 0, created = 0, imported = 0;
    if (f.process(changed, created, imported) != 0 || imported != kImportBenchProcessed) {
      state.SkipWithError("process");
      break;
    }
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kImportBenchProcessed);
}

void BM_ReadAndWriteEmployeeFiles(benchmark::State &state) {
  ImportBenchData &d = importBenchData();
  tev_el_estack *st = tev_err_new();
  // This must be the period that holds the employee files; in another folder the parse gives null
  // and the run aborts.
  const std::string dir = d.kesa.spool()->dirName(100, 2025, 3);
  for (auto _ : state) {
    for (int pnr = 1; pnr <= kImportBenchProcessed; ++pnr) {
      const std::string path =
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str());
      ke_xml_personal *p = personalParse(path.c_str(), 100, st);
      // Each record goes back to the path it came from, so the next pass finds the same files. The
      // record belongs to p, which is therefore freed only after saving.
      if (!p || !p->personal ||
          savePersonalXML(p->personal, path.c_str(), 100, KE_PERSONAL_TYPE, st) != 0)
        abort();
      ke_xml_personal_free(p);
    }
  }
  tev_err_free(st);
  // Counted in employees like BM_ImportProcess, 2,000 per pass, so the two rates compare directly.
  state.SetItemsProcessed(state.iterations() * kImportBenchProcessed);
}

BENCHMARK(BM_ImportMatchAndValidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWriteEmployeeFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
