// Run results in MB/s of the enciphered file: tevqKesaRet::sync (deciphered
// in memory, parsed from the buffer) over the results of 5,000 employees with
// 12 months each, beside the generic way of the same file: tev_xml2_decrypt2
// into a temporary file, tev_xml2_parse of it, removal.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ke_bench_ratio.h"
#include "ke_fixture_company.h"
#include "ke_fixture_pack.h"
#include "ke_tempdir.h"
#include "globals.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_ret.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tevqKesaRet.h"
#include "tevqKesaSpool.h"

namespace {

// Compares two ways of reading one enciphered result file: tevqKesaRet::sync, and deciphering to a
// temporary file that is then parsed and removed. The data is built at the first call of
// retBenchData and shared: a result tree is written as plain XML, then archived enciphered as the
// run list that both benchmarks read. Both report throughput by the size of that enciphered file,
// so their figures differ only through the time taken. main asks for sync to be at least as fast.
constexpr int kRetBenchFkn = 100;

struct RetBenchData {
  KeFixtureOwner owner;
  // Has to stand before key, whose initializer calls it; members are initialized in the order of
  // their declaration.
  KeFixtureGlobals globals;
  std::string key = globals.addCompanyKey(kRetBenchFkn, "Bench GmbH");
  ke_xml_info *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  std::string path;
  double bytes = 0;

  RetBenchData() {
    owner.setCurrent(kRetBenchFkn, 2025, 12);
    // The period folder is created before the spool is synchronized.
    std::filesystem::create_directories(owner.spool()->dirName(kRetBenchFkn, 2025, 12));
    owner.spool()->sync();
    // The same number as the run passed to ke_fixture_archive_list below.
    info->seqnr = tev_strdup("1");
    auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
    char buf[32];
    for (int pnr = 1; pnr <= 5000; ++pnr) {
      auto *p = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
      // Pads to six digits, so 42 becomes 000042. buf is reused for the months, which is why the
      // tree gets its own copies.
      std::snprintf(buf, sizeof buf, "%06d", pnr);
      p->pnr = tev_strdup(buf);
      p->ugen = tev_strdup("12.5");
      p->svnr = tev_strdup("12150680A123");
      // Twelve months for each of 5,000 employees make 60,000 month entries in the file.
      for (int mo = 1; mo <= 12; ++mo) {
        auto *m =
            static_cast<ke_xml_ret_personal_mo *>(ke_xml_ret_personal_mo_new(nullptr, nullptr));
        std::snprintf(buf, sizeof buf, "%d", mo);
        m->mo = tev_strdup(buf);
        m->year = tev_strdup("2025");
        m->netto = tev_strdup("2345.67");
        m->elstam = static_cast<ke_xml_ret_personal_mo_elstam *>(
            ke_xml_ret_personal_mo_elstam_new(nullptr, nullptr));
        m->elstam->status = tev_strdup("1");
        m->elstam->text = tev_strdup("Steuerklasse 1, Kinderfreibeträge 0.5, Kirche rk");
        tev_xml2_el_list_append(&p->mo_list, m);
      }
      tev_xml2_el_list_append(&ret->personal_list, p);
    }
    KeTempDir tmp;
    KeFixtureStack st;
    const std::string plain = tmp.file("ret.xml");
    if (tev_xml2_wr(plain.c_str(), ret, ke_xml_ret_desc, 0, st) != 0) abort();
    // The tree is no longer needed once written; the archive step works from the text of the plain
    // file.
    ke_xml_ret_free(ret);
    path = ke_fixture_archive_list(*owner.spool(), kRetBenchFkn, 2025, 12, 1, "list_ret",
                                   ke_read_file(plain), key, st);
    if (path.empty()) abort();
    // Size of the enciphered file, not of the XML. It is a double, so the product with the
    // iterations is cast back to an integer in the benchmarks.
    bytes = static_cast<double>(std::filesystem::file_size(path));
  }
  // Only info is a raw pointer and needs freeing here. The tevqKesaRet objects merely receive it
  // through a callback.
  ~RetBenchData() { ke_xml_info_free(info); }
};

RetBenchData &retBenchData() {
  static RetBenchData d;
  return d;
}

void BM_RetSync(benchmark::State &state) {
  RetBenchData &d = retBenchData();
  KeFixtureStack st;
  for (auto _ : state) {
    // A new object in each iteration, so no results loaded earlier can shorten the next sync.
    tevqKesaRet ret(&d.owner, [&d] { return d.info; });
    // The return value alone would not show that results were found, so isLoaded is checked as
    // well.
    if (ret.sync(true, st) != 0 || !ret.isLoaded()) abort();
    benchmark::DoNotOptimize(ret.results());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

void BM_DecryptFileAndParse(benchmark::State &state) {
  RetBenchData &d = retBenchData();
  KeFixtureStack st;
  // The key is looked up before the loop, so the lookup is not part of the time.
  ke_xml_key_firma *entry = keyringGetFirma(d.globals.globals()->keyring, kRetBenchFkn);
  if (!entry) abort();
  const std::string tmp = std::string(d.owner.datHome()) + "/ret_bench.tmp";
  for (auto _ : state) {
    if (tev_xml2_decrypt2(d.path.c_str(), tmp.c_str(), entry->data_key, 1, 0, nullptr, 0, st))
      abort();
    // Each parse fills a new tree, which is freed in the same iteration; making and freeing it are
    // timed.
    auto *r = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
    if (tev_xml2_parse(tmp.c_str(), r, ke_xml_ret_desc, 0, 0, st)) abort();
    benchmark::DoNotOptimize(r);
    ke_xml_ret_free(r);
    // Removal belongs to the measured way and also keeps the next iteration from meeting an old
    // file.
    unlink(tmp.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

BENCHMARK(BM_RetSync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecryptFileAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return ke_bench::runWithRatios(argc, argv, false, [](const ke_bench::RatioReporter &r) {
    // In memory, without the temporary file, sync runs at least as fast.
    r.faster("BM_RetSync", "BM_DecryptFileAndParse", 1.0);
  });
}
