// Data conversion figures in files per second over a release-24 tree of one
// company with 100 employees in 196 periods (19,992 enciphered files: the
// company file, the period info and the employee files of each period):
// the start-up conversion into a new tree (every record read, brought up to
// date and written again), beside reading and writing the same files with
// the record functions alone, and "cp -r" of the tree as the floor.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common_xml.h"
#include "ke_bench_gui.h"
#include "ke_bench_ratio.h"
#include "ke_bench_scratch.h"
#include "ke_xml_info.h"
#include "ke_xml_personal.h"
#include "tevqKesaConvSpoolImport.h"
#include "tevqKesaSpool.h"
#include "tev_estack.h"

namespace {

namespace fs = std::filesystem;

constexpr int kConvBenchEmployees = 100;
constexpr int kConvBenchPeriods = 196;

struct ConvBenchTree : keBenchScratch {
  std::string home, old;
  std::vector<std::string> personalFiles;
  int files = 0;

  ConvBenchTree() {
    for (int pnr = 1; pnr <= kConvBenchEmployees; ++pnr) company.addEmployee(pnr, "Muster", "Max");
    home = kesa.datHome();
    old = home + "/spool24";
    fs::remove_all(home + "/spool25");
    tevqKesaSpool s24(&kesa, old.c_str());
    KeFixtureStack st;
    for (int z = 0; z < kConvBenchPeriods; ++z) {
      const int year = 2009 + z / 12, mo = z % 12 + 1;
      if (company.writePeriod(s24, year, mo, st) != 0) abort();
      const std::string dir = s24.dirName(100, year, mo);
      // The period info as the data-directory manager writes it.
      const std::string info = dir + "/info.xml";
      int none = 0;
      ke_xml_info *rec = ke_xml_info_load(info.c_str(), &none, st);
      if (!rec || commonWriteXML(info.c_str(), rec, ke_xml_info_desc,
                                 KE_COMMON_READWRITE_PARSE_FKN_INFO, 0, st) != 0)
        abort();
      ke_xml_info_free(rec);
      for (int pnr = 1; pnr <= kConvBenchEmployees; ++pnr)
        personalFiles.push_back(tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, dir.c_str()));
    }
    int count = 0;
    if (tevqKesaConvSpoolImport(&kesa, 0).determinateFileCount(QString::fromStdString(old),
                                                               &count) != 0)
      abort();
    files = count;
  }
};

ConvBenchTree &convBenchTree() {
  static ConvBenchTree t;
  return t;
}

void BM_ConvertTree(benchmark::State &state) {
  ConvBenchTree &t = convBenchTree();
  for (auto _ : state) {
    fs::remove_all(t.home + "/spool25");
    tevqKesaConvSpoolImport conv(&t.kesa, 0);
    bool cancelled = false;
    if (conv.doit(&cancelled) != 0 || cancelled) state.SkipWithError("doit() fails");
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(t.files), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadAndWriteWithRecordFunctions(benchmark::State &state) {
  ConvBenchTree &t = convBenchTree();
  const std::string out = t.home + "/rw";
  fs::create_directories(out);
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    for (const std::string &p : t.personalFiles) {
      auto *doc = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
      if (commonParseXML(p.c_str(), doc, ke_xml_personal_desc, 100, st) != 0 ||
          commonWriteXML((out + "/p.xml").c_str(), doc, ke_xml_personal_desc, 100, 0, st) != 0)
        state.SkipWithError("record functions fail");
      ke_xml_personal_free(doc);
    }
  }
  tev_err_free(st);
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(t.personalFiles.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CpR(benchmark::State &state) {
  ConvBenchTree &t = convBenchTree();
  const std::string cmd = "rm -rf '" + t.home + "/cp' && cp -r '" + t.old + "' '" + t.home + "/cp'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cp -r fails");
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(t.files), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ConvertTree)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadAndWriteWithRecordFunctions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// The conversion at no less than a sixth of "cp -r"'s files/s; wall-clock
// time, for cp runs as a child process.
int main(int argc, char **argv) {
  keBenchGuiApp();
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.faster("BM_ConvertTree", "BM_CpR", 1.0 / 6);
  });
}
