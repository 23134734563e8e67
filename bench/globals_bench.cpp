// Start-up cost of the global reference data: loadGlobals over the reference
// folder (the full Bundesbank bank directory plus the small tables), the bank
// directory alone through the XML reader, and a bare Expat parse of the same
// files that only counts elements, as the floor any reader stands on.
//
//   ke_globals_bench [--benchmark_filter=...]
// Figures: files/s and MB/s of XML read.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ke_bench_expat.h"
#include "ke_bench_ratio.h"
#include "globals.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_parse.h"

namespace {

const std::vector<std::string> &files() {
  static const std::vector<std::string> f = {
      "banken13.xml", "skr03.xml", "skr04.xml", "plzagsort.xml",
      "kk15.xml",     "bg11.xml",  "bv13.xml",  "def_la.xml"};
  return f;
}

std::string ref(const std::string &name) { return std::string(KE_REFERENCE_DIR) + "/etc/" + name; }

int64_t total_bytes() {
  int64_t n = 0;
  for (const auto &f : files()) {
    struct stat st;
    if (stat(ref(f).c_str(), &st) == 0) n += st.st_size;
  }
  return n;
}

void BM_LoadGlobals(benchmark::State &state) {
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    Globals *g = loadGlobals(KE_REFERENCE_DIR, KE_REFERENCE_DIR, st, 0, false);
    if (!g) {
      tev_err_print(st, stderr);
      state.SkipWithError("loadGlobals() fails");
      break;
    }
    benchmark::DoNotOptimize(g->banken);
    freeGlobals(g);
  }
  tev_err_free(st);
  state.SetBytesProcessed(state.iterations() * total_bytes());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files().size()));
}
BENCHMARK(BM_LoadGlobals)->Unit(benchmark::kMillisecond);

void BM_BankDirectory(benchmark::State &state) {
  tev_el_estack *st = tev_err_new();
  std::string path = ref("banken13.xml");
  for (auto _ : state) {
    auto *b = static_cast<tev_xml2_cel_banken *>(tev_xml2_cel_banken_new(nullptr, st));
    if (tev_xml2_parse(path.c_str(), b, tev_xml2_cel_banken_desc, 0, 0, st) != 0) {
      tev_err_print(st, stderr);
      state.SkipWithError("tev_xml2_parse() fails");
    }
    tev_xml2_cel_banken_free(b);
  }
  tev_err_free(st);
  struct stat s;
  stat(path.c_str(), &s);
  state.SetBytesProcessed(state.iterations() * s.st_size);
}
BENCHMARK(BM_BankDirectory)->Unit(benchmark::kMillisecond);

// The same files through Expat alone: no records, no conversion.
void BM_ExpatOnly(benchmark::State &state) {
  std::vector<char> buf(1 << 16);
  long elements = 0;
  for (auto _ : state) {
    for (const auto &f : files()) {
      const keBenchExpatResult r = keBenchExpatCount(ref(f).c_str(), buf, &elements);
      if (r == keBenchExpatResult::kMissing) {
        state.SkipWithError("missing reference file");
        return;
      }
      if (r == keBenchExpatResult::kBroken) state.SkipWithError("expat parse fails");
    }
  }
  benchmark::DoNotOptimize(elements);
  state.SetBytesProcessed(state.iterations() * total_bytes());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files().size()));
}
BENCHMARK(BM_ExpatOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_LoadGlobals", "BM_ExpatOnly", 2.0);
  });
}
